/*
 * Looks a zone up in the system's tz database and words its wall clock. LocalTimeAt does the
 * lookup and fills a LocalTime; the text functions work from those stored fields alone and never
 * go back to the database. LocalTimeText joins the other two texts and is the one that checks
 * Known.
 */
#include "model/time_zone/local_time.h"

#include <date/tz.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace tarvek {

namespace {

constexpr const char* DayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

LocalTime LocalTimeAt(std::string_view zone, std::chrono::sys_seconds moment) {
  LocalTime local;
  local.Zone = std::string(zone);
  try {
    // The database is read from the system's zoneinfo once, at the first zone
    // asked for; a name it does not hold throws, as does a missing database.
    const date::time_zone* found = date::locate_zone(zone);
    date::sys_info info = found->get_info(moment);
    local.Known = true;
    local.Abbreviation = info.abbrev;
    local.Offset = info.offset;
    // The offset is added to the moment itself, so cutting Wall to whole days gives the local day:
    // 20:00 UTC on Monday at +9 hours is 05:00 on Tuesday.
    local.Wall = moment + info.offset;
  } catch (const std::exception&) {
    local.Known = false;
  }
  return local;
}

std::string UtcOffsetText(std::chrono::seconds offset) {
  long seconds = static_cast<long>(offset.count());
  char sign = seconds < 0 ? '-' : '+';
  // The sign is taken off before the division, so hours and minutes both come out positive: -12600
  // seconds are 210 minutes, "UTC-3:30".
  long minutes = std::labs(seconds) / 60;
  char text[24];
  if (minutes % 60 == 0) {
    std::snprintf(text, sizeof text, "UTC%c%ld", sign, minutes / 60);
  } else {
    std::snprintf(text, sizeof text, "UTC%c%ld:%02ld", sign, minutes / 60, minutes % 60);
  }
  return text;
}

std::string WallClockText(const LocalTime& local) {
  // Floor goes to the earlier midnight even before 1970, so the minutes stay within 0 to 1439.
  auto day = std::chrono::floor<std::chrono::days>(local.Wall);
  auto minutes = std::chrono::duration_cast<std::chrono::minutes>(local.Wall - day).count();
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text;
}

std::string LocalTimeText(const LocalTime& local) {
  if (!local.Known) return "not known: no zone " + local.Zone + " in the system's tz database";
  std::chrono::weekday day{std::chrono::floor<std::chrono::days>(local.Wall)};
  return WallClockText(local) + " " + local.Abbreviation + " (" + UtcOffsetText(local.Offset) + "), " +
         DayNames[day.c_encoding()];
}

}  // namespace tarvek
