/*
 * Works out where the Sun stands from polynomials in time, then turns that into a point on the
 * globe and an altitude. SunAt gives the declination, as sine and cosine, and the equation of
 * time; SubsolarPoint makes a latitude and longitude of them. SunAltitude needs only that point,
 * so one subsolar point serves many places at the same moment. Positions are in degrees, the
 * trigonometry in radians.
 */
#include "model/geo/sun_position.h"

#include <cmath>
#include <numbers>

namespace tarvek {

namespace {

constexpr double Radian = std::numbers::pi / 180;
constexpr double MinutesPerDay = 1440;
// 2000-01-01 12:00 (J2000.0) in days after 1970-01-01 00:00.
constexpr double J2000Days = 10957.5;
constexpr double DaysPerCentury = 36525;

// fmod keeps the sign of its dividend, so a negative remainder is lifted by a turn: -400 leaves
// -40 and becomes 320.
double ReducedDegrees(double angle) {
  double reduced = std::fmod(angle, 360.0);
  return reduced < 0 ? reduced + 360 : reduced;
}

}  // namespace

SolarPosition SunAt(double days) {
  // Negative before J2000: day 10957.5 gives 0, day 47482.5 gives 1.
  double t = (days - J2000Days) / DaysPerCentury;
  double meanLongitude = ReducedDegrees(280.46646 + t * (36000.76983 + t * 0.0003032));
  double meanAnomaly = ReducedDegrees(357.52911 + t * (35999.05029 - t * 0.0001537)) * Radian;
  double eccentricity = 0.016708634 - t * (0.000042037 + t * 0.0000001267);
  // In degrees, though it is made from an anomaly in radians, because it is added to meanLongitude
  // before the conversion.
  double centre = std::sin(meanAnomaly) * (1.914602 - t * (0.004817 + t * 0.000014)) +
                  std::sin(2 * meanAnomaly) * (0.019993 - t * 0.000101) + std::sin(3 * meanAnomaly) * 0.000289;
  double node = ReducedDegrees(125.04 - 1934.136 * t) * Radian;
  double apparentLongitude = (meanLongitude + centre - 0.00569 - 0.00478 * std::sin(node)) * Radian;
  // Degrees, minutes and seconds nested: at t = 0, 23 degrees 26 minutes 21.448 seconds make
  // 23.4393 degrees.
  double meanObliquity = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
  double obliquity = (meanObliquity + 0.00256 * std::cos(node)) * Radian;

  SolarPosition sun;
  sun.SinDeclination = std::sin(obliquity) * std::sin(apparentLongitude);
  sun.CosDeclination = std::sqrt(1 - sun.SinDeclination * sun.SinDeclination);

  double y = std::tan(obliquity / 2);
  y = y * y;
  double l = meanLongitude * Radian;
  double equation = y * std::sin(2 * l) - 2 * eccentricity * std::sin(meanAnomaly) +
                    4 * eccentricity * y * std::sin(meanAnomaly) * std::cos(2 * l) - 0.5 * y * y * std::sin(4 * l) -
                    1.25 * eccentricity * eccentricity * std::sin(2 * meanAnomaly);
  // The sum is in radians: 0.01 is 0.573 degrees, or 2.29 minutes of time.
  sun.EquationOfTime = 4 * equation / Radian;
  return sun;
}

GeoPosition SubsolarPoint(std::chrono::sys_seconds moment) {
  double seconds = static_cast<double>(moment.time_since_epoch().count());
  double days = seconds / 86400;
  SolarPosition sun = SunAt(days);
  double minutesOfDay = std::fmod(seconds, 86400.0) / 60;
  // Before 1970 the remainder is negative: -3600 seconds give -60 minutes, which become 1380.
  if (minutesOfDay < 0) minutesOfDay += MinutesPerDay;
  // Local apparent noon is where the Sun stands overhead: 12:00 apparent
  // solar time, 4 minutes of time to a degree of longitude east.
  double longitude = std::remainder((MinutesPerDay / 2 - minutesOfDay - sun.EquationOfTime) / 4, 360.0);
  double latitude = std::atan2(sun.SinDeclination, sun.CosDeclination) / Radian;
  return {latitude, longitude};
}

double SunAltitude(const GeoPosition& place, const GeoPosition& subsolar) {
  double latitude = place.Latitude * Radian;
  double declination = subsolar.Latitude * Radian;
  // Needs no reduction, as only its sine and cosine are used: 358 degrees acts as -2.
  double hourAngle = (place.Longitude - subsolar.Longitude) * Radian;
  // The arc from the place to the point under the Sun, by atan2 of its sine
  // and cosine (exact at both ends); the altitude is a quarter turn less.
  double sinLatitude = std::sin(latitude);
  double cosLatitude = std::cos(latitude);
  double sinDeclination = std::sin(declination);
  double cosDeclination = std::cos(declination);
  double north = cosLatitude * sinDeclination - sinLatitude * cosDeclination * std::cos(hourAngle);
  double east = cosDeclination * std::sin(hourAngle);
  double cosArc = sinLatitude * sinDeclination + cosLatitude * cosDeclination * std::cos(hourAngle);
  return 90 - std::atan2(std::hypot(north, east), cosArc) / Radian;
}

}  // namespace tarvek
