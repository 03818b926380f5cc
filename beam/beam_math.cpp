#include "beam_math.h"

#include <algorithm>
#include <cmath>

using namespace beam_constants;

namespace {

// The arc cosine in its arctangent form: atan(sqrt(1 - v^2) / v), a quarter
// turn for 0, plus half a turn for negative v; 0 to HalfTurn.
double ArcCosine(double v) {
  double angle = v != 0 ? std::atan(std::sqrt(1 - v * v) / v) : HalfTurn / 2;
  if (v < 0) angle = angle + HalfTurn;
  return angle;
}

}  // namespace

StationPosition PrepareStation(double latitude, double longitude) {
  StationPosition station;
  station.Finite = std::isfinite(latitude) && std::isfinite(longitude);
  station.LatitudeDegrees = latitude;
  station.LongitudeDegrees = longitude;
  station.Latitude = latitude / DegreesPerRadian;
  station.Longitude = longitude / DegreesPerRadian;
  station.SinLatitude = std::sin(station.Latitude);
  station.CosLatitude = std::cos(station.Latitude);
  return station;
}

BeamResult ComputeBeam(const StationPosition& station, double latitude, double longitude) {
  // A position that is no number at all has no direction and no distance.
  if (!station.Finite || !std::isfinite(latitude) || !std::isfinite(longitude)) return {};
  // At the station itself and at its antipode every direction is the same
  // and the formula divides by zero: north, at no distance or half the globe.
  bool antipode = false;
  if (latitude == station.LatitudeDegrees || latitude == -station.LatitudeDegrees) {
    double apart = std::fabs(std::remainder(station.LongitudeDegrees - longitude, 360.0));
    bool atPole = std::fabs(latitude) == 90;
    if (latitude == station.LatitudeDegrees && (apart == 0 || atPole)) return {0, 0};
    antipode = latitude == -station.LatitudeDegrees && (apart == 180 || atPole);
  }

  double placeLatitude = latitude / DegreesPerRadian;
  double placeLongitude = longitude / DegreesPerRadian;
  double delta = station.Longitude - placeLongitude;
  if (delta > HalfTurn) delta = delta - HalfTurn * 2;
  if (delta < -HalfTurn) delta = HalfTurn * 2 + delta;

  double sinPlace = std::sin(placeLatitude);
  double x = station.SinLatitude * sinPlace + station.CosLatitude * std::cos(placeLatitude) * std::cos(delta);
  // Rounding can carry the cosine of the distance a hair beyond +-1.
  x = std::clamp(x, -1.0, 1.0);
  double d = ArcCosine(x);

  BeamResult result;
  if (antipode) d = HalfTurn;
  result.Range = static_cast<int>(std::floor(((d * MinutesPerDegree) * DegreesPerRadian) * MilesPerNauticalMile));
  if (antipode || x == 1 || x == -1) return {0, result.Range};

  double y = (sinPlace - station.SinLatitude * std::cos(d)) / (station.CosLatitude * std::sin(d));
  if (std::isnan(y)) y = 1;
  y = std::clamp(y, -1.0, 1.0);
  double a = ArcCosine(y);

  double degrees = a * DegreesPerRadian;
  // Both sides round to the nearest degree, halves up; 360 is north, 0.
  double bearing = delta >= 0 ? std::floor(degrees + RoundingHalf) : std::floor(FullTurn - degrees + RoundingHalf);
  result.Bearing = bearing >= FullTurn ? 0 : static_cast<int>(bearing);
  return result;
}

BeamResult ComputeBeam(double stationLatitude, double stationLongitude, double latitude, double longitude) {
  return ComputeBeam(PrepareStation(stationLatitude, stationLongitude), latitude, longitude);
}
