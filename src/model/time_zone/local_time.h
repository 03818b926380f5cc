// The wall clock in a time zone at a moment, by the rules of the system's own
// tz database (/usr/share/zoneinfo, Debian's tzdata): a newer tzdata brings
// newer rules without a new program.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tarvek {

struct LocalTime {
  std::string Zone;  // as asked: "Asia/Tokyo"
  // Whether the system's tz database holds the zone; when it does not,
  // nothing below is known (and nothing is guessed).
  bool Known = false;
  std::string Abbreviation;        // "JST", "CEST", "+0545"
  std::chrono::seconds Offset{0};  // ahead of UTC: 9 hours for JST
  std::chrono::sys_seconds Wall;   // the wall clock's reading, counted as if it were UTC
};

// The local time in the zone at the moment.
LocalTime LocalTimeAt(std::string_view zone, std::chrono::sys_seconds moment);

// The offset from UTC: "UTC+9", "UTC-3:30", "UTC+5:45", "UTC+0".
std::string UtcOffsetText(std::chrono::seconds offset);

// "03:12 JST (UTC+9), Tuesday"; for a zone the system does not know,
// "not known: no zone Asia/Foo in the system's tz database".
std::string LocalTimeText(const LocalTime& local);

// The wall clock's hours and minutes: "03:12".
std::string WallClockText(const LocalTime& local);

}  // namespace tarvek
