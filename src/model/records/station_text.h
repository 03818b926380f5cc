// How the station is named on paper: the lines of the printed listing's
// cover, which the printed map's title block repeats.
#pragma once

#include <string>

#include "model/records/station_file.h"

namespace tarvek {

// The station line: the five texts without their trailing blanks, joined by
// one blank each.
std::string StationLine(const StationRecord& station);

// The position line: "Located at", each value in its number text form
// without its sign (a blank in the sign's place) with "Degrees" and its
// hemisphere letter: "Located at  33.87 Degrees S 151.21 Degrees E".
std::string LocatedAtLine(const StationRecord& station);

}  // namespace tarvek
