#include "model/geo/sun_times.h"

#include "model/geo/sun_position.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tarvek {

// The event times follow from the hour angle at which the Sun's centre
// stands 0.833 degrees below the horizon, the Sun taken from its solar
// coordinates (sun_position.h) at each pass.

namespace {

constexpr double Radian = std::numbers::pi / 180;
constexpr double MinutesPerDay = 1440;
constexpr double HorizonAltitude = SunriseAltitude;  // degrees
// Passes of the event's time: the Sun moves so little in a day that the
// third already settles it to well under a second.
constexpr int Passes = 4;

struct Place {
  double SinLatitude = 0;
  double CosLatitude = 1;
  double EastLongitude = 0;  // degrees, -180 to 180
};

// The sunrise (side -1) or sunset (side +1) of the solar day whose noon falls
// near 12:00 local mean time of UTC day `day` (days after 1970-01-01), in
// minutes after 00:00 UTC of that day. Each pass takes the Sun where the
// previous pass put the event. A pass in which the Sun would stay on one side
// of the horizon puts the event at midnight or noon, where the Sun comes
// nearest the horizon: on the edge of the midnight sun the Sun may dip below
// for only minutes, and the Sun at noon, half a day off, is not the Sun then.
// False when the Sun does not reach the horizon that day.
bool SunEvent(const Place& place, double day, double side, double& minutes) {
  double noon = MinutesPerDay / 2 - 4 * place.EastLongitude;
  double event = noon;
  const double sinHorizon = std::sin(HorizonAltitude * Radian);
  bool crosses = false;
  for (int pass = 0; pass < Passes; ++pass) {
    SolarPosition sun = SunAt(day + event / MinutesPerDay);
    double cosHourAngle =
        (sinHorizon - place.SinLatitude * sun.SinDeclination) / (place.CosLatitude * sun.CosDeclination);
    if (std::isnan(cosHourAngle)) return false;
    crosses = cosHourAngle >= -1 && cosHourAngle <= 1;
    double hourAngle = std::acos(std::fmax(-1.0, std::fmin(1.0, cosHourAngle))) / Radian;
    event = noon - sun.EquationOfTime + side * 4 * hourAngle;
  }
  minutes = event;
  return crosses;
}

// Whether the Sun's centre stands above the rise-and-set altitude at a
// moment in minutes after 00:00 UTC of UTC day `day`.
bool SunUp(const Place& place, double day, double minutes) {
  SolarPosition sun = SunAt(day + minutes / MinutesPerDay);
  double hourAngle = ((minutes + sun.EquationOfTime + 4 * place.EastLongitude) / 4 - 180) * Radian;
  double sinAltitude =
      place.SinLatitude * sun.SinDeclination + place.CosLatitude * sun.CosDeclination * std::cos(hourAngle);
  return sinAltitude > std::sin(HorizonAltitude * Radian);
}

// The first sunrise (side -1) or sunset (side +1) whose rounded minute falls
// within UTC day `day`, or NoSunEvent. The day's events belong to the solar
// days around it: far east the morning of the next day comes before 24:00
// UTC, far west the evening of the day before comes after 00:00 UTC. Taken
// at its rounded minute, each event falls within exactly one UTC day.
int FirstEventOfDay(const Place& place, double day, double side) {
  int first = NoSunEvent;
  for (int offset = -1; offset <= 1; ++offset) {
    double minutes = 0;
    if (!SunEvent(place, day + offset, side, minutes)) continue;
    double rounded = std::floor(minutes + offset * MinutesPerDay + 0.5);
    if (rounded < 0 || rounded >= MinutesPerDay) continue;
    if (first == NoSunEvent || rounded < first) first = static_cast<int>(rounded);
  }
  return first;
}

}  // namespace

SunTimes ComputeSunTimes(const GeoPosition& position, std::chrono::sys_days date) {
  double latitude = position.Latitude;
  double longitude = position.Longitude;
  if (!IsOnTheGlobe(position)) return {};
  Place place;
  place.SinLatitude = std::sin(latitude * Radian);
  place.CosLatitude = std::cos(latitude * Radian);
  place.EastLongitude = std::remainder(longitude, 360.0);

  double day = static_cast<double>(date.time_since_epoch().count());
  SunTimes times;
  times.Sunrise = FirstEventOfDay(place, day, -1);
  times.Sunset = FirstEventOfDay(place, day, 1);
  if (times.Sunrise != NoSunEvent || times.Sunset != NoSunEvent) {
    times.State = SunState::RisesOrSets;
    // An event that crossed midnight UTC leaves the day without one: the
    // first after 00:00 is then the next day's.
    for (auto [event, side] : {std::pair{&times.Sunrise, -1.0}, std::pair{&times.Sunset, 1.0}}) {
      if (*event != NoSunEvent) continue;
      int next = FirstEventOfDay(place, day + 1, side);
      if (next != NoSunEvent) *event = next + MinutesPerDay;
    }
  } else {
    // The Sun crosses the horizon nowhere in the day: it is on one side all day.
    times.State = SunUp(place, day, MinutesPerDay / 2) ? SunState::MidnightSun : SunState::PolarNight;
  }
  return times;
}

}  // namespace tarvek
