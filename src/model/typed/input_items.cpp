/*
 * Takes a single text or number out of a typed line. Both parsers skip leading blanks, read the
 * item and then require that only blanks are left, so a second item makes the whole line fail
 * instead of being dropped.
 */
#include "model/typed/input_items.h"

#include "model/typed/plain_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tarvek {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  return pos;
}

}  // namespace

std::optional<std::string> ParseTextItem(std::string_view line) {
  std::size_t pos = SkipBlanks(line, 0);
  if (pos < line.size() && line[pos] == '"') {
    std::size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) {
      // A quote left open takes the rest of the line, its trailing blanks included.
      return std::string(line.substr(pos + 1));
    }
    if (SkipBlanks(line, close + 1) != line.size()) return std::nullopt;
    return std::string(line.substr(pos + 1, close - pos - 1));
  }
  std::size_t comma = line.find(',', pos);
  if (comma != std::string_view::npos) return std::nullopt;
  return TrimTrailingBlanks(line.substr(pos));
}

NumberItem ParseNumberItem(std::string_view line) {
  std::size_t pos = SkipBlanks(line, 0);
  if (pos == line.size()) return {NumberStatus::Accepted, 0.0f};

  // The number is checked by hand and copied, so strtof sees only a form already accepted, never
  // "inf" or hexadecimal.
  std::string number;
  if (line[pos] == '+' || line[pos] == '-') number.push_back(line[pos++]);
  int mantissaDigits = 0;
  while (pos < line.size() && IsDigit(line[pos])) {
    number.push_back(line[pos++]);
    ++mantissaDigits;
  }
  if (pos < line.size() && line[pos] == '.') {
    number.push_back(line[pos++]);
    while (pos < line.size() && IsDigit(line[pos])) {
      number.push_back(line[pos++]);
      ++mantissaDigits;
    }
  }
  // Digits on either side of the point will do: "5." and ".5" pass, "." and "+" are a Redo.
  if (mantissaDigits == 0) return {};
  if (pos < line.size() && (line[pos] == 'E' || line[pos] == 'e' || line[pos] == 'D' || line[pos] == 'd')) {
    // strtof knows no D exponent, so both letters become 'e': "1D3" is read as 1e3, 1000.
    number.push_back('e');
    ++pos;
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) number.push_back(line[pos++]);
    int exponentDigits = 0;
    while (pos < line.size() && IsDigit(line[pos])) {
      number.push_back(line[pos++]);
      ++exponentDigits;
    }
    if (exponentDigits == 0) return {};
  }
  if (SkipBlanks(line, pos) != line.size()) return {};

  errno = 0;
  float value = std::strtof(number.c_str(), nullptr);
  // Only a number too large ends here; one too small for a float is accepted as strtof gives it,
  // zero or close to it.
  if (std::isinf(value)) return {NumberStatus::Overflow, 0.0f};
  return {NumberStatus::Accepted, value};
}

}  // namespace tarvek
