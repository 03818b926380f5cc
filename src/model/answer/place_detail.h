// The lookup's one place in full: both ways round the great circle, in miles
// and km (the unit of the run's ranges first), and the Sun's rising and
// setting today at the place and at the station, as lines for the page's
// empty rows.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/geo/long_path.h"
#include "model/geo/range_unit.h"
#include "model/geo/sun_times.h"
#include "model/list_rows/list_place.h"

namespace tarvek {

struct PlaceDetail {
  BothPaths Paths;
  // The rows below the lookup's own, in order; "" is an empty row. Empty
  // when a position is not a number: the page then shows nothing more.
  std::vector<std::string> Lines;
};

// The detail of a place seen from the station, with the sun times of the
// UTC day date, its distances in unit first. Each line is at most 78
// characters, for a row from column 3.
PlaceDetail DescribePlace(const ListStation& station, const GeoPosition& place, std::chrono::sys_days date,
                          RangeUnit unit = RangeUnit::Miles);
// The same for a place with the figures its row was given: its paths are
// taken from them, not computed again.
PlaceDetail DescribePlace(const ListStation& station, const ListPlace& place, std::chrono::sys_days date,
                          RangeUnit unit = RangeUnit::Miles);

// "Short path 262 degrees   1733 miles   2790 km", or with kilometres first
// "Short path 262 degrees   2790 km   1733 miles"; a distance under a mile
// (or a kilometre) says "less than 1 mile" ("less than 1 km").
std::string PathLine(const char* name, int bearing, int miles, int kilometres, RangeUnit unit = RangeUnit::Miles);

// "rises 14:01, sets 00:52", "midnight sun, up all day", "polar night, down all day".
std::string SunLine(const SunTimes& sun);

}  // namespace tarvek
