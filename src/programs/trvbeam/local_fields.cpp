/*
 * Works out the local clock at both ends of an answer line. LocalFieldsOf calls ClockAt once for
 * the place and once for the station; it finds the zone from the position, converts the shared
 * moment, and fills in the texts. Sun times are converted only when the settings carry their day.
 */
#include "programs/trvbeam/local_fields.h"

#include <cstdio>
#include <cstdlib>

#include "model/answer/place_detail.h"
#include "model/time_zone/local_time.h"
#include "model/time_zone/zone_lookup.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

// "+09:00", "-03:30".
std::string IsoOffset(std::chrono::seconds offset) {
  // The sign is taken from the whole minutes and the digits from their absolute value: -12600
  // seconds is -210 minutes, written "-03:30".
  long minutes = static_cast<long>(offset.count()) / 60;
  char text[48];
  std::snprintf(text, sizeof text, "%c%02ld:%02ld", minutes < 0 ? '-' : '+', std::labs(minutes) / 60,
                std::labs(minutes) % 60);
  return text;
}

// "2024-03-06T03:12+09:00": the wall clock to the minute and its offset.
std::string IsoLocalTime(const LocalTime& local) {
  std::string text = UtcMinuteText(local.Wall);
  text.pop_back();  // the Z
  return text + IsoOffset(local.Offset);
}

// Minutes count from UTC midnight of day, so the local date can differ from it: 1311 is 21:51 UTC,
// which at +09:00 is 06:51 the next day.
std::string SunMoment(const std::string& zone, std::chrono::sys_days day, int minutes) {
  if (minutes == NoSunEvent) return "";
  LocalTime local = LocalTimeAt(zone, day + std::chrono::minutes{minutes});
  return local.Known ? IsoLocalTime(local) : "";
}

LocalClock ClockAt(const GeoPosition& position, const LocalSettings& settings, const SunTimes& sun) {
  LocalClock clock;
  // Grid is null by default and dereferenced here, so settings must have it set.
  clock.Zone = std::string(ZoneAt(*settings.Grid, position));
  if (clock.Zone.empty()) return clock;
  LocalTime local = LocalTimeAt(clock.Zone, settings.Moment);
  clock.Known = local.Known;
  if (!local.Known) return clock;
  clock.Time = IsoLocalTime(local);
  clock.Text = UtcDayText(std::chrono::floor<std::chrono::days>(local.Wall)) + " " + WallClockText(local) + " " +
               local.Abbreviation;
  clock.Abbreviation = local.Abbreviation;
  clock.Offset = IsoOffset(local.Offset);
  clock.OffsetText = UtcOffsetText(local.Offset);
  // SunDate must be the day sun was computed for, as its minutes are counted from that day.
  if (settings.SunDate) {
    clock.Sunrise = SunMoment(clock.Zone, *settings.SunDate, sun.Sunrise);
    clock.Sunset = SunMoment(clock.Zone, *settings.SunDate, sun.Sunset);
    clock.SunLine = SunLineWithLocal(sun, *settings.SunDate, clock.Zone);
  }
  return clock;
}

}  // namespace

LocalFields LocalFieldsOf(const GeoPosition& place, const LocalSettings& settings, const SunTimes& placeSun,
                          const SunTimes& stationSun) {
  return {ClockAt(place, settings, placeSun), ClockAt(settings.Station, settings, stationSun)};
}

}  // namespace tarvek
