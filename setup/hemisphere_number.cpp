#include "hemisphere_number.h"

#include <cctype>

NumberItem ParseHemisphereNumber(std::string_view line, char positiveLetter, char negativeLetter) {
  NumberItem plain = ParseNumberItem(line);
  if (plain.Status != NumberStatus::Redo) return plain;
  std::size_t last = line.find_last_not_of(" \t");
  if (last == std::string_view::npos) return plain;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[last])));
  if (letter != positiveLetter && letter != negativeLetter) return plain;
  std::string_view number = line.substr(0, last);
  std::size_t first = number.find_first_not_of(" \t");
  // A letter alone is no position; a sign and a letter would say the side twice.
  if (first == std::string_view::npos || number[first] == '-' || number[first] == '+') return {};
  NumberItem item = ParseNumberItem(number);
  // 0S stays 0, not a negative zero.
  if (item.Status == NumberStatus::Accepted && letter == negativeLetter && item.Value != 0) item.Value = -item.Value;
  return item;
}
