// A bearing or a sector typed where a prefix may be typed: two or more
// digits are a bearing (270: the beam's width round it), two bearings with
// a hyphen a sector (250-290, 340-20 across north), either after L for the
// long path. One digit alone, and L alone or before one digit, stay the
// beginning of a prefix (4X, L2), as no prefix holds two digits first, nor a
// hyphen.
#pragma once

#include <string>
#include <string_view>

#include "model/geo/bearing_sector.h"

namespace tarvek {

enum class BearingTextKind {
  NoBearing,  // not meant as a bearing: the beginning of a prefix or a callsign
  Sector,     // a bearing or a sector
  Refused,    // meant as one but none: 360, 250-, -20, 250-290-300, L-20
};

struct BearingText {
  BearingTextKind Kind = BearingTextKind::NoBearing;
  BearingSector Sector;
};

// The typed text (blanks around it already taken away; letters in either
// case) as a bearing or a sector.
BearingText ReadBearingText(std::string_view typed);

// What may be typed, for the line that refuses a text: at most 78 characters.
inline constexpr const char* BearingTextHelp =
    "Bearings are 0 to 359: 270, 250-290, or L270, L250-290 for the long path";

// "Bearings 240 to 300 degrees", "Long path bearings 90 to 90 degrees".
std::string SectorHeading(const BearingSector& sector);

}  // namespace tarvek
