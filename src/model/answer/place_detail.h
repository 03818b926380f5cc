// The lookup's one place in full: both ways round the great circle, in miles
// and km (the unit of the run's ranges first), the Sun's rising and setting
// today at the place and at the station, and the local time at both ends,
// as lines for the page's empty rows.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "model/geo/long_path.h"
#include "model/geo/range_unit.h"
#include "model/geo/sun_times.h"
#include "model/list_rows/list_place.h"
#include "model/records/zone_file.h"

namespace tarvek {

// The time zones at both ends, for the local times.
struct EndZones {
  std::string Place;    // "Asia/Tokyo"
  std::string Station;  // "America/Chicago"
  // Why the zones are not known ("ZONES.DAT: it is missing"); "" when they are.
  std::string Fault;
};

// The zones of both ends from the grid; without a grid, none, and the fault
// says why ("ZONES.DAT: it is missing").
EndZones ZonesAtBothEnds(const ZoneGrid* grid, std::string_view fault, const GeoPosition& station,
                         const GeoPosition& place);

struct PlaceDetail {
  BothPaths Paths;
  // The rows below the lookup's own, in order; "" is an empty row. Empty
  // when a position is not a number: the page then shows nothing more.
  std::vector<std::string> Lines;
  // Where in Lines the two local times stand (the place's, then the
  // station's), which change with the minute; -1 without them.
  int LocalTimeLine = -1;
};

// The detail of a place seen from the station, with the sun times of the
// UTC day date, its distances in unit first. With zones, the sun times also
// in the local time of their end where the row holds them, and the local
// time at both ends at the moment (LocalTimeLines). Each line is at most 78
// characters, for a row from column 3.
PlaceDetail DescribePlace(const ListStation& station, const GeoPosition& place, std::chrono::sys_days date,
                          RangeUnit unit = RangeUnit::Miles, const EndZones* zones = nullptr,
                          std::chrono::sys_seconds moment = {});
// The same for a place with the figures its row was given: its paths are
// taken from them, not computed again.
PlaceDetail DescribePlace(const ListStation& station, const ListPlace& place, std::chrono::sys_days date,
                          RangeUnit unit = RangeUnit::Miles, const EndZones* zones = nullptr,
                          std::chrono::sys_seconds moment = {});

// "Local time at the place: 03:12 JST (UTC+9), Tuesday" and the same "at the
// station"; a zone the system's tz database does not hold, or zones not
// known, are said so. Each cut to 78 characters.
std::vector<std::string> LocalTimeLines(const EndZones& zones, std::chrono::sys_seconds moment);

// "Short path 262 degrees   1733 miles   2790 km", or with kilometres first
// "Short path 262 degrees   2790 km   1733 miles"; a distance under a mile
// (or a kilometre) says "less than 1 mile" ("less than 1 km").
std::string PathLine(const char* name, int bearing, int miles, int kilometres, RangeUnit unit = RangeUnit::Miles);

// "rises 14:01, sets 00:52", "midnight sun, up all day", "polar night, down all day".
std::string SunLine(const SunTimes& sun);

// The same with each time also on the wall clock of the zone, in brackets:
// "rises 14:01 (23:01), sets 00:52 (09:52)"; the plain SunLine where there is
// no time to give or the zone is not known to the system.
std::string SunLineWithLocal(const SunTimes& sun, std::chrono::sys_days date, const std::string& zone);

}  // namespace tarvek
