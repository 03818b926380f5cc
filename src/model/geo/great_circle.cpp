#include "model/geo/great_circle.h"

#include <algorithm>
#include <cmath>

namespace tarvek {

using namespace great_circle_constants;

namespace {

// The largest longitude compared in single precision; far within its range.
constexpr double LongestComparable = 1e30;

// Two positions that are one in single precision lie less than a hundredth
// of a degree apart while their longitudes stay within this (single
// precision's step there is a thousandth of a degree)...
constexpr double LongestPlainLongitude = 8192;
// ...so the cosine of their distance, or of its supplement at the antipode,
// is then beyond this one of a degree (0.99985).
constexpr double NearEnough = 0.9998;

// The list's half turn less pi (4.1e-10): how far its arc cosine of a
// negative number lies beyond the true one.
constexpr double HalfTurnBeyondPi = HalfTurn - 3.14159265358979323846;
// The sine of half a degree, near enough: below it the course's sine and
// cosine are taken of the distance itself.
constexpr double WellConditioned = 0.0087;
// How near half a degree a course may come before its own sine and cosine
// of the distance decide (a hundred times the approximation's error).
constexpr double CourseMargin = 1e-3;

// The arc cosine in its arctangent form: atan(sqrt(1 - v^2) / v), a quarter
// turn for 0, plus half a turn for negative v; 0 to HalfTurn.
double ArcCosine(double v) {
  double angle = v != 0 ? std::atan(std::sqrt(1 - v * v) / v) : HalfTurn / 2;
  if (v < 0) angle = angle + HalfTurn;
  return angle;
}

// The course in degrees (0 to 180 either side of the meridian) as the
// number that the whole bearing is taken of: plus a half, west of the
// meridian from a full turn.
double RoundedCourse(double degrees, double side) {
  return side >= 0 ? degrees + RoundingHalf : FullTurn - degrees + RoundingHalf;
}

// Both sides round to the nearest degree, halves up; 360 is north, 0.
int WholeBearing(double degrees, double side) {
  double bearing = std::floor(RoundedCourse(degrees, side));
  return bearing >= FullTurn ? 0 : static_cast<int>(bearing);
}

}  // namespace

ListStation PrepareListStation(const GeoPosition& position) {
  double latitude = position.Latitude;
  double longitude = position.Longitude;
  ListStation station;
  station.Position = position;
  station.Finite = std::isfinite(latitude) && std::isfinite(longitude);
  station.Latitude = latitude / DegreesPerRadian;
  station.Longitude = longitude / DegreesPerRadian;
  station.SinLatitude = std::sin(station.Latitude);
  station.CosLatitude = std::cos(station.Latitude);
  station.Comparable = station.Finite && std::fabs(latitude) <= 90 && std::fabs(longitude) <= LongestComparable;
  if (station.Comparable) {
    station.SingleLatitude = static_cast<float>(latitude);
    station.SingleLongitude = static_cast<float>(longitude);
    if (station.SingleLatitude == 90) station.Pole = 1;
    if (station.SingleLatitude == -90) station.Pole = -1;
  }
  return station;
}

bool IsStationItself(const ListStation& station, const GeoPosition& place) {
  double latitude = place.Latitude;
  double longitude = place.Longitude;
  if (!station.Finite || !std::isfinite(latitude) || !std::isfinite(longitude)) return false;
  if (latitude == station.Position.Latitude &&
      (std::fabs(latitude) == 90 || std::remainder(longitude - station.Position.Longitude, 360.0) == 0))
    return true;
  // In single precision, for positions on the globe (a float cannot hold
  // every double, and comparing beyond a pole means nothing).
  if (!station.Comparable || !(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= LongestComparable)) return false;
  float singleLatitude = static_cast<float>(latitude);
  if (singleLatitude != station.SingleLatitude) return false;
  if (std::fabs(singleLatitude) == 90) return true;
  double apart = std::remainder(static_cast<double>(static_cast<float>(longitude)) - station.SingleLongitude, 360.0);
  return apart == 0;
}

bool IsStationsAntipode(const ListStation& station, const GeoPosition& place) {
  double latitude = place.Latitude;
  double longitude = place.Longitude;
  if (!station.Finite || !std::isfinite(latitude) || !std::isfinite(longitude)) return false;
  if (latitude == -station.Position.Latitude &&
      (std::fabs(latitude) == 90 || std::fabs(std::remainder(longitude - station.Position.Longitude, 360.0)) == 180))
    return true;
  if (!station.Comparable || !(std::fabs(latitude) <= 90) || !(std::fabs(longitude) <= LongestComparable)) return false;
  float singleLatitude = static_cast<float>(latitude);
  if (singleLatitude != -station.SingleLatitude) return false;
  if (std::fabs(singleLatitude) == 90) return true;
  double apart = std::remainder(static_cast<double>(static_cast<float>(longitude)) - station.SingleLongitude, 360.0);
  return std::fabs(apart) == 180;
}

BearingAndRange ListBearingAndRange(const ListStation& station, const GeoPosition& place) {
  double latitude = place.Latitude;
  double longitude = place.Longitude;
  // A position that is no place on the globe has no direction and no distance.
  if (!station.Finite || !IsOnTheGlobe(place)) return {};

  double placeLatitude = latitude / DegreesPerRadian;
  double placeLongitude = longitude / DegreesPerRadian;
  // How far the place lies east of the station (the list has always taken
  // the station's longitude less the place's, counted west: the same bits).
  double delta = placeLongitude - station.Longitude;
  if (delta > HalfTurn) delta = delta - HalfTurn * 2;
  if (delta < -HalfTurn) delta = HalfTurn * 2 + delta;

  double sinPlace = std::sin(placeLatitude);
  double x = station.SinLatitude * sinPlace + station.CosLatitude * std::cos(placeLatitude) * std::cos(delta);
  // Rounding can carry the cosine of the distance a hair beyond +-1.
  x = std::clamp(x, -1.0, 1.0);

  // At the station itself and at its antipode every direction is the same
  // and the formula divides by zero: north, at no distance or half the
  // globe. Either lies within a hair of the station or of its antipode, as
  // the cosine of the distance already says: the tests in the station
  // file's precision are asked only then. A longitude far beyond a turn
  // (where single precision is coarser than a degree) is always asked.
  bool antipode = false;
  if (!(std::fabs(x) < NearEnough) || !(std::fabs(longitude) <= LongestPlainLongitude)) {
    if (IsStationItself(station, place)) return {0, 0};
    antipode = IsStationsAntipode(station, place);
  }
  // The distance: ArcCosine(x), its square root kept for the bearing.
  double root = std::sqrt(1 - x * x);
  double d = x != 0 ? std::atan(root / x) : HalfTurn / 2;
  if (x < 0) d = d + HalfTurn;

  BearingAndRange result;
  if (antipode) d = HalfTurn;
  result.Miles = ((d * MinutesPerDegree) * DegreesPerRadian) * MilesPerNauticalMile;
  result.Range = static_cast<int>(std::floor(result.Miles));
  if (antipode || x == 1 || x == -1) return {0, result.Range, result.Miles};

  // The side of the station's meridian the place lies on: east when not negative.
  double side = delta;
  if (station.Pole != 0) {
    // From a hair's breadth off the South Pole on the station's meridian,
    // north is along that meridian and a place lies as far east of it as its
    // longitude is; off the North Pole, south is along it, so the course is
    // half a turn less that. In degrees, exactly, whatever the longitudes.
    side = std::remainder(longitude - station.Position.Longitude, FullTurn);
    double east = std::fabs(side);
    result.Bearing = WholeBearing(station.Pole < 0 ? east : FullTurn / 2 - east, side);
    return result;
  }
  // The course from the distance's cosine and sine. The list takes them of
  // d; they are x and the root again (for x < 0 turned by the hair that the
  // list's half turn lies beyond pi), to a few parts in 1e15, and the whole
  // degree they round to is the same unless the course lies within a hair
  // of half a degree: then, or where the course is ill-conditioned (within
  // half a degree of the station or its antipode, a station within half a
  // degree of a pole), the list's own sine and cosine of d decide.
  if (station.CosLatitude >= WellConditioned && root >= WellConditioned && x != 0) {
    double cosD = x < 0 ? x - root * HalfTurnBeyondPi : x;
    double sinD = x < 0 ? root + x * HalfTurnBeyondPi : root;
    double y = std::clamp((sinPlace - station.SinLatitude * cosD) / (station.CosLatitude * sinD), -1.0, 1.0);
    double degrees = ArcCosine(y) * DegreesPerRadian;
    double rounded = RoundedCourse(degrees, side);
    if (std::fabs(rounded - std::floor(rounded) - RoundingHalf) < RoundingHalf - CourseMargin) {
      result.Bearing = WholeBearing(degrees, side);
      return result;
    }
  }
  double y = (sinPlace - station.SinLatitude * std::cos(d)) / (station.CosLatitude * std::sin(d));
  if (std::isnan(y)) y = 1;
  y = std::clamp(y, -1.0, 1.0);
  result.Bearing = WholeBearing(ArcCosine(y) * DegreesPerRadian, side);
  return result;
}

BearingAndRange ListBearingAndRange(const GeoPosition& station, const GeoPosition& place) {
  return ListBearingAndRange(PrepareListStation(station), place);
}

}  // namespace tarvek
