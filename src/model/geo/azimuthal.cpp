#include "model/geo/azimuthal.h"

#include <cmath>
#include <numbers>

#include "model/geo/great_circle.h"

namespace tarvek {

namespace {

constexpr double Radian = std::numbers::pi / 180;
constexpr double Pi = std::numbers::pi;

}  // namespace

AzimuthalCentre PrepareAzimuthal(const GeoPosition& centre) {
  AzimuthalCentre prepared;
  prepared.Position = centre;
  double latitude = centre.Latitude * Radian;
  prepared.SinLatitude = std::sin(latitude);
  prepared.CosLatitude = std::cos(latitude);
  // At a pole the cosine is rounding's noise: exactly 0 there, so that the
  // directions are the meridians' own.
  if (std::fabs(centre.Latitude) == 90) {
    prepared.SinLatitude = centre.Latitude > 0 ? 1 : -1;
    prepared.CosLatitude = 0;
  }
  prepared.Longitude = centre.Longitude * Radian;
  return prepared;
}

MapPoint ProjectAzimuthal(const AzimuthalCentre& centre, const GeoPosition& place) {
  if (!IsOnTheGlobe(place)) return NoMapPoint();
  double latitude = place.Latitude * Radian;
  double sinLatitude = std::sin(latitude);
  double cosLatitude = std::cos(latitude);
  double delta = place.Longitude * Radian - centre.Longitude;
  double sinDelta = std::sin(delta);
  double cosDelta = std::cos(delta);
  // Distance by atan2 of its sine and cosine: exact near 0 and near half a turn.
  double north = centre.CosLatitude * sinLatitude - centre.SinLatitude * cosLatitude * cosDelta;
  double east = cosLatitude * sinDelta;
  double cosDistance = centre.SinLatitude * sinLatitude + centre.CosLatitude * cosLatitude * cosDelta;
  double distance = std::atan2(std::hypot(north, east), cosDistance) / Pi;
  if (distance == 0) return {};
  // The antipode has no one direction: it stands at the rim's top.
  if (distance > 1 - 1e-12) return {0, 1};
  double course = std::atan2(east, north);
  return {distance * std::sin(course), distance * std::cos(course)};
}

std::optional<GeoPosition> UnprojectAzimuthal(const AzimuthalCentre& centre, MapPoint point) {
  double distance = std::sqrt(point.X * point.X + point.Y * point.Y);
  if (distance > 1) return std::nullopt;
  if (distance == 0) return centre.Position;
  double arc = distance * Pi;
  double sinArc = std::sin(arc);
  double cosArc = std::cos(arc);
  double sinCourse = point.X / distance;
  double cosCourse = point.Y / distance;
  double sinLatitude = centre.SinLatitude * cosArc + centre.CosLatitude * sinArc * cosCourse;
  sinLatitude = std::fmax(-1.0, std::fmin(1.0, sinLatitude));
  double latitude = std::asin(sinLatitude);
  double longitude = centre.Longitude;
  if (centre.CosLatitude == 0) {
    // From the South Pole a point's course is its longitude east of the
    // centre's meridian; from the North Pole half a turn less that.
    double course = std::atan2(sinCourse, cosCourse);
    longitude += centre.SinLatitude < 0 ? course : Pi - course;
  } else {
    longitude += std::atan2(sinCourse * sinArc * centre.CosLatitude, cosArc - centre.SinLatitude * sinLatitude);
  }
  // Within a turn either way of the centre's meridian: once round at most.
  if (longitude > Pi) longitude -= 2 * Pi;
  if (longitude < -Pi) longitude += 2 * Pi;
  return GeoPosition{latitude / Radian, longitude / Radian};
}

MapPoint PointAt(double bearingDegrees, double distance) {
  double course = bearingDegrees * Radian;
  return {distance * std::sin(course), distance * std::cos(course)};
}

double DistanceOfMiles(double miles) {
  using namespace great_circle_constants;
  double halfCircle = ((HalfTurn * MinutesPerDegree) * DegreesPerRadian) * MilesPerNauticalMile;
  return miles / halfCircle;
}

}  // namespace tarvek
