// A position's number typed with the letter of its hemisphere (41.93N,
// 151.21E): the letter taken off, the side it says kept.
#pragma once

#include <string_view>

namespace tarvek {

enum class HemisphereLetterKind {
  None,      // the line does not end in one of the two letters
  Lettered,  // Number is the number's text; Negative for the second letter
  Refused,   // a letter alone, or a sign as well as a letter (the side said twice)
};

struct HemisphereLetter {
  HemisphereLetterKind Kind = HemisphereLetterKind::None;
  std::string_view Number;  // the text before the letter, blanks around it kept
  bool Negative = false;
};

// Looks at the line's last character other than blanks and tabs: one of
// the two letters, in either case, ends the number. With 'N' and 'S',
// "33.87S" gives "33.87", negative; with 'W' and 'E', "151.21E" gives
// "151.21", negative (east is negative where longitudes are written west
// positive).
HemisphereLetter SplitHemisphereLetter(std::string_view line, char positiveLetter, char negativeLetter);

}  // namespace tarvek
