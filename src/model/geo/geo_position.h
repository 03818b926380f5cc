// A place on the globe, and the one conversion from the data files' way of
// writing longitudes.
#pragma once

namespace tarvek {

// Decimal degrees: latitude north positive, longitude EAST positive, as
// geography counts them everywhere in this room.
struct GeoPosition {
  double Latitude = 0;
  double Longitude = 0;
  friend bool operator==(const GeoPosition&, const GeoPosition&) = default;
};

// TRVMAIN.CFG, QTH.DAT and the country file write longitudes positive WEST
// of Greenwich: a position read from them, and one written back. The sign is
// turned by negation alone, which is exact.
inline GeoPosition FromWestLongitude(double latitude, double westLongitude) { return {latitude, -westLongitude}; }
inline double WestLongitude(const GeoPosition& position) { return -position.Longitude; }

}  // namespace tarvek
