// What --local adds to each of trvbeam's lines: the time zone, the local
// time and its offset from UTC at the place and at the station (and with
// --sun, the sun times on each end's clock).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "model/geo/geo_position.h"
#include "model/geo/sun_times.h"
#include "model/records/zone_file.h"

namespace tarvek {

// The local clock at one end.
struct LocalClock {
  std::string Zone;          // "Asia/Tokyo"; "" for a position that is no place
  bool Known = false;        // the system's tz database holds the zone; else the rest is ""
  std::string Time;          // "2024-03-06T03:12+09:00"
  std::string Text;          // "2024-03-06 03:12 JST"
  std::string Abbreviation;  // "JST"
  std::string Offset;        // "+09:00"
  std::string OffsetText;    // "UTC+9"
  std::string Sunrise;       // with the sun times: "2024-03-06T06:51+09:00"; "" for none
  std::string Sunset;
  std::string SunLine;  // "rises 21:51 (06:51), sets 07:41 (16:41)"
};

struct LocalFields {
  LocalClock Place;
  LocalClock Station;
};

// Where the local times come from: the zones' grid, the station, the moment.
struct LocalSettings {
  const ZoneGrid* Grid = nullptr;
  GeoPosition Station;
  std::chrono::sys_seconds Moment{};
  std::optional<std::chrono::sys_days> SunDate;  // the sun times' day, when they were asked for
};

// The local clocks of a line whose place is at place, with the sun times
// computed for it at both ends.
LocalFields LocalFieldsOf(const GeoPosition& place, const LocalSettings& settings, const SunTimes& placeSun,
                          const SunTimes& stationSun);

}  // namespace tarvek
