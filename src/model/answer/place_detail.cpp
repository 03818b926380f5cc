/*
 * Turns a station and a place into finished text lines, with DescribePlace as the entry that
 * drives the rest. It takes the two paths first, and their kind decides the opening lines or ends
 * the work early; sun lines for both ends follow, then the local times if zones were passed. The
 * zones come from ZonesAtBothEnds, called beforehand, and its Fault travels with them so that the
 * later steps can say why times are missing. Nothing is kept between calls, so LocalTimeLines can
 * be run again alone for a new moment.
 */
#include "model/answer/place_detail.h"

#include <cmath>
#include <cstdio>

#include "model/time_zone/local_time.h"
#include "model/time_zone/zone_lookup.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

// HH:MM of a time in minutes after 00:00 UTC of the day; a time on the next
// day says so.
std::string ClockTime(int minutes) {
  char text[8];
  // The hour wraps at 24 while the test below uses the unwrapped minutes: 1490 gives 24 % 24 = 0
  // and 50, so "00:50 next day".
  std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return minutes >= 24 * 60 ? std::string(text) + " next day" : std::string(text);
}

// The widest line of the detail, for a row from column 3.
constexpr std::size_t LineWidth = 78;

std::string CutToRow(std::string line) {
  // Resized only when too long, since resize would pad a shorter line with null characters.
  if (line.size() > LineWidth) line.resize(LineWidth);
  return line;
}

// The head and the first of the wordings, longest first, that fits the
// row; the last cut with "..." where none fits.
std::string FitToRow(const std::string& head, const std::vector<std::string>& wordings) {
  for (const std::string& wording : wordings) {
    // A line of exactly LineWidth characters still fits. The order of the list matters, as the
    // first fit wins.
    if (head.size() + wording.size() <= LineWidth) return head + wording;
  }
  // Needs at least one wording, as back() of an empty list is undefined.
  std::string line = head + wordings.back();
  // Keeps 75 characters so that the three dots end at 78.
  if (line.size() > LineWidth) line = line.substr(0, LineWidth - 3) + "...";
  return line;
}

}  // namespace

std::string PathLine(const char* name, int bearing, int miles, int kilometres, RangeUnit unit) {
  char text[80];
  // A place less than a mile away keeps its direction; 0 miles would say it
  // is where the station is.
  if (unit == RangeUnit::Kilometres) {
    if (kilometres == 0) {
      std::snprintf(text, sizeof text, "%-10s %3d degrees  less than 1 km", name, bearing);
    } else if (miles == 0) {
      // Kilometres are the shorter unit, so a short distance can be 1 km and still 0 whole miles.
      std::snprintf(text, sizeof text, "%-10s %3d degrees  %5d km  less than 1 mile", name, bearing, kilometres);
    } else {
      std::snprintf(text, sizeof text, "%-10s %3d degrees  %5d km  %5d miles", name, bearing, kilometres, miles);
    }
  } else if (miles == 0) {
    // With miles first, the kilometres are left out here even when they are not 0.
    std::snprintf(text, sizeof text, "%-10s %3d degrees  less than 1 mile", name, bearing);
  } else {
    std::snprintf(text, sizeof text, "%-10s %3d degrees  %5d miles  %5d km", name, bearing, miles, kilometres);
  }
  return text;
}

std::string SunLine(const SunTimes& sun) {
  switch (sun.State) {
    case SunState::NoAnswer: return "no sun times";
    case SunState::MidnightSun: return "midnight sun, up all day";
    case SunState::PolarNight: return "polar night, down all day";
    case SunState::RisesOrSets: break;
  }
  // Either event can be missing on its own in this state. NoSunEvent is a marker, not a minute
  // count, so it must be tested before ClockTime formats it.
  std::string rises = sun.Sunrise == NoSunEvent ? "no sunrise" : "rises " + ClockTime(sun.Sunrise);
  std::string sets = sun.Sunset == NoSunEvent ? "no sunset" : "sets " + ClockTime(sun.Sunset);
  return rises + ", " + sets;
}

std::string SunLineWithLocal(const SunTimes& sun, std::chrono::sys_days date, const std::string& zone) {
  if (sun.State != SunState::RisesOrSets || zone.empty()) return SunLine(sun);
  // Each event's wall clock by the zone's rules at that moment.
  auto local = [&](int minutes, std::string& text) {
    // A missing event counts as success with no text, so the other event keeps its local time.
    if (minutes == NoSunEvent) return true;
    // Minutes past 1440 run on into the next UTC day, so a change of the clocks between the two
    // events is respected.
    LocalTime at = LocalTimeAt(zone, date + std::chrono::minutes{minutes});
    if (!at.Known) return false;
    text = " (" + WallClockText(at) + ")";
    return true;
  };
  std::string rise, set;
  // One failed lookup drops both local times, so the line never shows a wall clock for just one of
  // two events.
  if (!local(sun.Sunrise, rise) || !local(sun.Sunset, set)) return SunLine(sun);
  std::string rises = sun.Sunrise == NoSunEvent ? "no sunrise" : "rises " + ClockTime(sun.Sunrise) + rise;
  std::string sets = sun.Sunset == NoSunEvent ? "no sunset" : "sets " + ClockTime(sun.Sunset) + set;
  return rises + ", " + sets;
}

EndZones ZonesAtBothEnds(const ZoneGrid* grid, std::string_view fault, const GeoPosition& station,
                         const GeoPosition& place) {
  EndZones zones;
  if (grid == nullptr) {
    // Place and Station stay empty here, so readers must test Fault before taking an empty zone to
    // mean a position without one.
    zones.Fault = std::string(fault);
    return zones;
  }
  zones.Place = std::string(ZoneAt(*grid, place));
  zones.Station = std::string(ZoneAt(*grid, station));
  return zones;
}

std::vector<std::string> LocalTimeLines(const EndZones& zones, std::chrono::sys_seconds moment) {
  auto line = [&](const char* end, const std::string& zone) {
    std::string head = std::string("Local time at the ") + end + ": ";
    // The head for the station takes 27 characters and leaves 51, so a fault of up to 40 keeps its
    // "not known, " in front; a longer one stands alone.
    if (!zones.Fault.empty()) return FitToRow(head, {"not known, " + zones.Fault, zones.Fault});
    if (zone.empty()) return CutToRow(head + "not known, no zone for the position");
    LocalTime local = LocalTimeAt(zone, moment);
    if (!local.Known) {
      return FitToRow(head, {LocalTimeText(local), "not known: no zone " + zone + " in the tz database",
                             "not known: no zone " + zone});
    }
    return CutToRow(head + LocalTimeText(local));
  };
  return {line("place", zones.Place), line("station", zones.Station)};
}

PlaceDetail DescribePlace(const ListStation& station, const GeoPosition& place, std::chrono::sys_days date,
                          RangeUnit unit, const EndZones* zones, std::chrono::sys_seconds moment) {
  // Works out the row's figures first, then hands over to the other overload, so both give the
  // same lines.
  return DescribePlace(station, ListPlace{"", "", place, ListBearingAndRange(station, place)}, date, unit, zones,
                       moment);
}

PlaceDetail DescribePlace(const ListStation& station, const ListPlace& shown, std::chrono::sys_days date,
                          RangeUnit unit, const EndZones* zones, std::chrono::sys_seconds moment) {
  const bool kilometres = unit == RangeUnit::Kilometres;
  const GeoPosition& place = shown.Position;
  PlaceDetail detail;
  detail.Paths = ComputeBothPaths(station, place, shown.Beam);
  const BothPaths& paths = detail.Paths;
  switch (paths.Kind) {
    case PathKind::NoAnswer:
      // The row's own figures stay the list's 0 and 0; the line says why.
      if (!IsOnTheGlobe(place)) detail.Lines.push_back("The row has no position on the globe: no direction, no range");
      // Leaves before the sun and time lines, so LocalTimeLine stays -1.
      return detail;
    case PathKind::StationItself:
      detail.Lines.push_back(kilometres ? "The place is where the station is: no direction, 0 km, 0 miles"
                                        : "The place is where the station is: no direction, 0 miles, 0 km");
      break;
    case PathKind::Antipode:
      detail.Lines.push_back(
          kilometres ? "The antipode, " + std::to_string(paths.ShortKilometres) + " km (" +
                           std::to_string(paths.ShortMiles) + " miles) away: every direction is a long path"
                     : "The antipode, " + std::to_string(paths.ShortMiles) + " miles (" +
                           std::to_string(paths.ShortKilometres) + " km) away: every direction is a long path");
      break;
    case PathKind::Directions:
      detail.Lines.push_back(PathLine("Short path", paths.ShortBearing, paths.ShortMiles, paths.ShortKilometres, unit));
      detail.Lines.push_back(PathLine("Long path", paths.LongBearing, paths.LongMiles, paths.LongKilometres, unit));
      break;
  }
  std::string day = " (" + UtcDayText(date) + " UTC): ";
  // The sun line with the local times where the row holds them, else without.
  auto sunLine = [&](const char* head, const GeoPosition& end, const std::string* zone) {
    SunTimes sun = ComputeSunTimes(end, date);
    std::string plain = head + day + SunLine(sun);
    if (zone == nullptr) return plain;
    std::string local = head + day + SunLineWithLocal(sun, date, *zone);
    // Drops the local times whole rather than cutting a line in the middle of a time.
    return local.size() <= LineWidth ? local : plain;
  };
  // With a fault the sun lines go plain, but the local time lines below are still added to state
  // the fault.
  bool local = zones != nullptr && zones->Fault.empty();
  detail.Lines.push_back("");
  detail.Lines.push_back(sunLine("Sun at the place  ", place, local ? &zones->Place : nullptr));
  detail.Lines.push_back(sunLine("Sun at the station", station.Position, local ? &zones->Station : nullptr));
  if (zones != nullptr) {
    // Must be taken before the lines are added. After the two path lines, the empty row and two
    // sun lines it is 5; with a single opening line it is 4.
    detail.LocalTimeLine = static_cast<int>(detail.Lines.size());
    for (std::string& line : LocalTimeLines(*zones, moment)) detail.Lines.push_back(std::move(line));
  }
  return detail;
}

}  // namespace tarvek
