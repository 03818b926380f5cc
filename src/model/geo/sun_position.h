// Where the Sun stands: its declination and the equation of time at a
// moment, the point on the globe where it stands overhead, and how high it
// stands over a place then.
#pragma once

#include <chrono>

#include "model/geo/geo_position.h"

namespace tarvek {

struct SolarPosition {
  double SinDeclination = 0;
  double CosDeclination = 1;
  double EquationOfTime = 0;  // minutes: apparent solar time less mean solar time
};

// The Sun at a moment given in days after 1970-01-01 00:00 UTC, by the
// low-precision solar coordinates of the astronomical almanacs (as in NOAA's
// solar calculator): mean longitude and anomaly, the equation of the centre,
// nutation in longitude and the obliquity of the ecliptic, each as a
// polynomial in Julian centuries from J2000.0.
SolarPosition SunAt(double days);

// The point where the Sun stands overhead at a moment.
GeoPosition SubsolarPoint(std::chrono::sys_seconds moment);

// Sunrise and sunset: the Sun's centre this far below the horizon (degrees),
// its upper limb on it with refraction. The sun times and the map's day
// both take it, so that the map shows day from the sunrise the times give.
inline constexpr double SunriseAltitude = -0.833;

// The Sun's centre in degrees above the horizon of a place (below it:
// negative) when it stands overhead at subsolar, without refraction.
double SunAltitude(const GeoPosition& place, const GeoPosition& subsolar);

}  // namespace tarvek
