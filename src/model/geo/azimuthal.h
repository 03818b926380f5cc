// The azimuthal equidistant projection centred on the station, north up, on
// the list's sphere: a place's point lies in the direction of its bearing
// from the centre and as far from it as its range, so that every straight
// line from the centre is a great circle; the rim is the antipode.
#pragma once

#include <cmath>
#include <optional>

#include "model/geo/geo_position.h"

namespace tarvek {

// A point of the map in units of the disc's radius: the centre 0, the rim
// at distance 1; X east (to the right), Y north (up).
struct MapPoint {
  double X = 0;
  double Y = 0;
};

// The centre prepared once for a map.
struct AzimuthalCentre {
  GeoPosition Position;
  double SinLatitude = 0;
  double CosLatitude = 1;
  double Longitude = 0;  // radians, east positive
};

AzimuthalCentre PrepareAzimuthal(const GeoPosition& centre);

// The point of a position that is none (not a number): nothing is drawn there.
inline MapPoint NoMapPoint() { return {std::nan(""), std::nan("")}; }
inline bool HasMapPoint(MapPoint point) { return std::isfinite(point.X) && std::isfinite(point.Y); }

// The place's point (NoMapPoint for a position off the globe). The direction is the great circle's initial course
// (from a pole: as from a hair's breadth off it on the centre's meridian, as
// the list takes it), the distance its arc over half a turn. The antipode
// lies on the rim, due north.
MapPoint ProjectAzimuthal(const AzimuthalCentre& centre, const GeoPosition& place);

// The place at a point of the disc, or nothing outside it (farther than 1).
std::optional<GeoPosition> UnprojectAzimuthal(const AzimuthalCentre& centre, MapPoint point);

// The point at a bearing (degrees east of north) and a distance (a fraction
// of the rim's, 0 to 1).
MapPoint PointAt(double bearingDegrees, double distance);

// The distance from the centre of a range in statute miles as the list
// counts them (the rim at half the list's great circle, 12441 miles).
double DistanceOfMiles(double miles);

}  // namespace tarvek
