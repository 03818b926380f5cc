// The time zones of the globe as data/zones/ keeps them in text (as
// data/refresh_zones.js writes them from the boundaries), read into a grid.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/records/zone_file.h"

namespace tarvek {

// The grid of the text, or nothing with "name:line: reason" in error (name
// the file the text was read from).
// The text: "TARVEK zones", then "source S", "step D", "columns C", "rows R",
// "zones N", N zone names one a line (numbers 1 to N; 0 is the sea), then one
// line a row from 90 N southwards: its runs from 180 W eastwards as ZONE or
// ZONE*COUNT, blank-separated, adding up to C; "=" repeats the row above.
// Lines starting with '#' are comments; CR LF line ends are taken.
std::optional<ZoneGrid> ParseZoneText(std::string_view text, std::string& error, std::string_view name = "zones.txt");

}  // namespace tarvek
