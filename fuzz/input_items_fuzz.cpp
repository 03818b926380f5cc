// Fuzzes the taking of one typed item out of an input line, for any bytes.
//
// Text item:
// - the item is exactly what the line rules give (leading blanks and tabs
//   skipped; a quoted item runs to the next quote, or to the end when there is
//   none, and only blanks and tabs may follow the closing quote; an unquoted
//   item may hold no comma and loses its trailing blanks); every other line
//   has no item;
// - an item without quotes typed again inside quotes, with blanks around,
//   gives the same item; an item with no comma, quote at its start or blank
//   at either end typed again as it is gives the same item.
// Number item:
// - accepted or overflow exactly for the lines of the number grammar (blanks
//   and tabs, an optional sign, digits with an optional point and fraction or
//   a point and a fraction, an optional exponent E, e, D or d with optional
//   sign and digits, blanks and tabs; or blanks alone), Redo for all others;
// - the value is the single-precision number nearest to the decimal number
//   (an empty line 0), and overflow exactly when that is beyond single range;
// - an accepted value written with 9 significant digits reads back, bit for
//   bit (-0 included), as the same single value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "model/typed/input_items.h"

namespace tarvek {

namespace {

bool IsBlankOrTab(char ch) { return ch == ' ' || ch == '\t'; }

std::optional<std::string> ExpectedTextItem(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlankOrTab(line[start])) ++start;
  std::string_view rest = line.substr(start);
  if (!rest.empty() && rest[0] == '"') {
    std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::string(rest.substr(1));
    for (char ch : rest.substr(close + 1)) {
      if (!IsBlankOrTab(ch)) return std::nullopt;
    }
    return std::string(rest.substr(1, close - 1));
  }
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return std::string(rest);
}

void CheckTextItem(std::string_view line) {
  std::optional<std::string> item = ParseTextItem(line);
  std::optional<std::string> expected = ExpectedTextItem(line);
  Require(item == expected, "the text item follows the line rules", [&] {
    return "line " + Quoted(line) + " gave " + (item ? Quoted(*item) : "no item") + ", expected " +
           (expected ? Quoted(*expected) : "no item");
  });
  if (!item) return;
  const std::string& text = *item;
  if (text.find('"') == std::string::npos) {
    std::string quoted = " \t\"" + text + "\"  ";
    Require(ParseTextItem(quoted) == text, "a text item typed again in quotes gives the same item",
            [&] { return Quoted(quoted); });
  }
  bool plain = text.find(',') == std::string::npos &&
               (text.empty() || (text[0] != '"' && !IsBlankOrTab(text[0]) && text.back() != ' '));
  if (plain) {
    Require(ParseTextItem(text) == text, "a plain text item typed again as it is gives the same item",
            [&] { return Quoted(text); });
  }
}

std::string SingleText(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (%a)", static_cast<double>(value), static_cast<double>(value));
  return text;
}

void CheckNumberItem(std::string_view line) {
  // The grammar, written independently of the parser.
  static const std::regex grammar(
      "[ \\t]*(?:([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))(?:[EeDd]([+-]?[0-9]+))?)?[ \\t]*");
  NumberItem item = ParseNumberItem(line);
  std::match_results<std::string_view::const_iterator> match;
  bool wellFormed = std::regex_match(line.begin(), line.end(), match, grammar);
  Require(wellFormed == (item.Status != NumberStatus::Redo), "Redo exactly for lines outside the number grammar",
          [&] { return Quoted(line) + (wellFormed ? " is well formed" : " is not well formed"); });
  if (!wellFormed) return;

  float expected = 0;
  if (match[1].matched) {
    std::string decimal = match[1].str() + (match[2].matched ? "e" + match[2].str() : "");
    expected = std::strtof(decimal.c_str(), nullptr);
  }
  bool overflow = std::isinf(expected);
  Require(overflow == (item.Status == NumberStatus::Overflow), "overflow exactly beyond single range",
          [&] { return Quoted(line); });
  if (overflow) return;
  Require(SameSingle(item.Value, expected), "the value is the nearest single to the decimal number",
          [&] { return Quoted(line) + " gave " + SingleText(item.Value) + ", expected " + SingleText(expected); });

  char again[32];
  std::snprintf(again, sizeof again, "%.9g", static_cast<double>(item.Value));
  NumberItem reread = ParseNumberItem(again);
  Require(reread.Status == NumberStatus::Accepted && SameSingle(reread.Value, item.Value),
          "an accepted value written with 9 digits reads back the same", [&] { return Quoted(line) + " -> " + again; });
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Typed lines are at most 255 characters; longer ones only slow the
  // grammar's regular expression down.
  std::string_view line(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
  CheckTextItem(line);
  CheckNumberItem(line);
  return 0;
}
