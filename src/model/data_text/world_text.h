// The map's land, shorelines and borders as data/world/ keeps them in text (as
// data/refresh_world.py writes them from GSHHG), read into a world.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/records/world_file.h"

namespace tarvek {

// The world of the two texts, or nothing with "file:line: reason" in error.
// land: "TARVEK land", then "source S", "step D", "columns C", "rows R" and
// one line a row of runs (water first) that add up to C. shores: "TARVEK
// shores", "source S", "unit 0.01", "segments N", then N lines of a first
// point and the differences to each next one, in hundredths of a degree.
// Lines starting with '#' are comments; CR LF line ends are taken.
std::optional<WorldData> ParseWorldText(std::string_view land, std::string_view shores, std::string& error);

// The same with the country borders: "TARVEK borders", "source S" (its own,
// WDBII's), "unit 0.01", "segments N" and N lines as in shores.
std::optional<WorldData> ParseWorldText(std::string_view land, std::string_view shores, std::string_view borders,
                                        std::string& error);

}  // namespace tarvek
