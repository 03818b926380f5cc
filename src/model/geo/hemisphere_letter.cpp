#include "model/geo/hemisphere_letter.h"

#include <cctype>

namespace tarvek {

HemisphereLetter SplitHemisphereLetter(std::string_view line, char positiveLetter, char negativeLetter) {
  HemisphereLetter split;
  std::size_t last = line.find_last_not_of(" \t");
  if (last == std::string_view::npos) return split;
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[last])));
  if (letter != positiveLetter && letter != negativeLetter) return split;
  std::string_view number = line.substr(0, last);
  std::size_t first = number.find_first_not_of(" \t");
  // A letter alone is no position; a sign and a letter would say the side twice.
  if (first == std::string_view::npos || number[first] == '-' || number[first] == '+') {
    split.Kind = HemisphereLetterKind::Refused;
    return split;
  }
  split.Kind = HemisphereLetterKind::Lettered;
  split.Number = number;
  split.Negative = letter == negativeLetter;
  return split;
}

}  // namespace tarvek
