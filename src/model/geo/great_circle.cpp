#include "model/geo/great_circle.h"

#include <algorithm>
#include <cmath>

namespace tarvek {

using namespace list_beam_constants;

namespace {

// The largest longitude compared in single precision; far within its range.
constexpr double LongestComparable = 1e30;

// The arc cosine in its arctangent form: atan(sqrt(1 - v^2) / v), a quarter
// turn for 0, plus half a turn for negative v; 0 to HalfTurn.
double ArcCosine(double v) {
  double angle = v != 0 ? std::atan(std::sqrt(1 - v * v) / v) : HalfTurn / 2;
  if (v < 0) angle = angle + HalfTurn;
  return angle;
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
  // At the station itself and at its antipode every direction is the same
  // and the formula divides by zero: north, at no distance or half the globe.
  if (IsStationItself(station, place)) return {0, 0};
  bool antipode = IsStationsAntipode(station, place);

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
  double d = ArcCosine(x);

  BearingAndRange result;
  if (antipode) d = HalfTurn;
  result.Miles = ((d * MinutesPerDegree) * DegreesPerRadian) * MilesPerNauticalMile;
  result.Range = static_cast<int>(std::floor(result.Miles));
  if (antipode || x == 1 || x == -1) return {0, result.Range, result.Miles};

  // The side of the station's meridian the place lies on: east when not negative.
  double side = delta;
  double degrees = 0;
  if (station.Pole != 0) {
    // From a hair's breadth off the South Pole on the station's meridian,
    // north is along that meridian and a place lies as far east of it as its
    // longitude is; off the North Pole, south is along it, so the course is
    // half a turn less that. In degrees, exactly, whatever the longitudes.
    side = std::remainder(longitude - station.Position.Longitude, FullTurn);
    double east = std::fabs(side);
    degrees = station.Pole < 0 ? east : FullTurn / 2 - east;
  } else {
    double y = (sinPlace - station.SinLatitude * std::cos(d)) / (station.CosLatitude * std::sin(d));
    if (std::isnan(y)) y = 1;
    y = std::clamp(y, -1.0, 1.0);
    degrees = ArcCosine(y) * DegreesPerRadian;
  }
  // Both sides round to the nearest degree, halves up; 360 is north, 0.
  double bearing = side >= 0 ? std::floor(degrees + RoundingHalf) : std::floor(FullTurn - degrees + RoundingHalf);
  result.Bearing = bearing >= FullTurn ? 0 : static_cast<int>(bearing);
  return result;
}

BearingAndRange ListBearingAndRange(const GeoPosition& station, const GeoPosition& place) {
  return ListBearingAndRange(PrepareListStation(station), place);
}

}  // namespace tarvek
