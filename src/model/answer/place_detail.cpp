#include "model/answer/place_detail.h"

#include <cmath>
#include <cstdio>

#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

// HH:MM of a time in minutes after 00:00 UTC of the day; a time on the next
// day says so.
std::string ClockTime(int minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return minutes >= 24 * 60 ? std::string(text) + " next day" : std::string(text);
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
      std::snprintf(text, sizeof text, "%-10s %3d degrees  %5d km  less than 1 mile", name, bearing, kilometres);
    } else {
      std::snprintf(text, sizeof text, "%-10s %3d degrees  %5d km  %5d miles", name, bearing, kilometres, miles);
    }
  } else if (miles == 0) {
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
  std::string rises = sun.Sunrise == NoSunEvent ? "no sunrise" : "rises " + ClockTime(sun.Sunrise);
  std::string sets = sun.Sunset == NoSunEvent ? "no sunset" : "sets " + ClockTime(sun.Sunset);
  return rises + ", " + sets;
}

PlaceDetail DescribePlace(const ListStation& station, const GeoPosition& place, std::chrono::sys_days date,
                          RangeUnit unit) {
  return DescribePlace(station, ListPlace{"", "", place, ListBearingAndRange(station, place)}, date, unit);
}

PlaceDetail DescribePlace(const ListStation& station, const ListPlace& shown, std::chrono::sys_days date,
                          RangeUnit unit) {
  const bool kilometres = unit == RangeUnit::Kilometres;
  const GeoPosition& place = shown.Position;
  PlaceDetail detail;
  detail.Paths = ComputeBothPaths(station, place, shown.Beam);
  const BothPaths& paths = detail.Paths;
  switch (paths.Kind) {
    case PathKind::NoAnswer: return detail;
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
  detail.Lines.push_back("");
  detail.Lines.push_back("Sun at the place  " + day + SunLine(ComputeSunTimes(place, date)));
  detail.Lines.push_back("Sun at the station" + day + SunLine(ComputeSunTimes(station.Position, date)));
  return detail;
}

}  // namespace tarvek
