// A position typed with its hemisphere letter (41.93N, 151.21E) as a signed number.
#pragma once

#include <string_view>

#include "model/typed/input_items.h"

namespace tarvek {

// The number item of a line (ParseNumberItem), or a number without a sign
// followed by a hemisphere letter, in either case, blanks allowed before it:
// positiveLetter keeps the number as it is, negativeLetter makes it negative.
// With 'N' and 'S', "33.87S" is -33.87; with 'W' and 'E', "151.21E" is
// -151.21 (east is negative in the station file). A letter alone, a sign with
// a letter, or any other letter is to be typed again (Redo).
NumberItem ParseHemisphereNumber(std::string_view line, char positiveLetter, char negativeLetter);

}  // namespace tarvek
