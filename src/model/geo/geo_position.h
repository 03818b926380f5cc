// A place on the globe, whether a position is one, and the one conversion
// from the data files' way of writing longitudes.
#pragma once

#include <cmath>

namespace tarvek {

// Decimal degrees: latitude north positive, longitude EAST positive, as
// geography counts them everywhere in this room.
struct GeoPosition {
  double Latitude = 0;
  double Longitude = 0;
  friend bool operator==(const GeoPosition&, const GeoPosition&) = default;
};

// Whether the position is a place on the globe: a latitude from -90 to 90
// and a longitude from -180 to 180, the ranges qthpack writes. Any other
// (latitude 91, longitude 181 or 540, 1e308, not a number) is no position:
// no bearing, no range, no point on the map, no sun times, no zone.
inline bool IsOnTheGlobe(const GeoPosition& position) {
  return std::fabs(position.Latitude) <= 90 && std::fabs(position.Longitude) <= 180;
}

// TRVMAIN.CFG, QTH.DAT and the country file write longitudes positive WEST
// of Greenwich: a position read from them, and one written back. The sign is
// turned by negation alone, which is exact.
inline GeoPosition FromWestLongitude(double latitude, double westLongitude) { return {latitude, -westLongitude}; }
inline double WestLongitude(const GeoPosition& position) { return -position.Longitude; }

}  // namespace tarvek
