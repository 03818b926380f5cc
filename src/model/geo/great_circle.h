// The heading list's own great-circle bearing and range from the station to
// a place, with the constants and the order of operations the list has
// always used, so that every screen, paper and program shows the same whole
// numbers.
#pragma once

#include "model/geo/geo_position.h"

namespace tarvek {

namespace great_circle_constants {
inline constexpr double DegreesPerRadian = 57.29577951308238;
inline constexpr double HalfTurn = 3.141592654;  // as written, not the full-precision value
inline constexpr double MinutesPerDegree = 60;
inline constexpr double MilesPerNauticalMile = 1.1519980430603027;  // 1.151998 in single precision
inline constexpr double RoundingHalf = 0.5;
inline constexpr double FullTurn = 360;
}  // namespace great_circle_constants

struct BearingAndRange {
  int Bearing = 0;   // whole degrees east of north, 0 to 359
  int Range = 0;     // whole statute miles, 0 to 12441: Miles with its fraction dropped
  double Miles = 0;  // the distance exactly, in statute miles, by the list's own arithmetic
  friend bool operator==(const BearingAndRange&, const BearingAndRange&) = default;
};

// What the list computes once for its station: the same for every row.
struct ListStation {
  GeoPosition Position;
  double Latitude = 0;   // radians
  double Longitude = 0;  // radians, east positive
  double SinLatitude = 0;
  double CosLatitude = 0;
  bool Finite = true;
  // The station as the station file holds a position: in single precision,
  // when Comparable (a position on the globe).
  bool Comparable = false;
  float SingleLatitude = 0;
  float SingleLongitude = 0;
  // +1 at the North Pole, -1 at the South Pole (its latitude in single
  // precision is 90 or -90), else 0. There the formula has no direction:
  // bearings are taken as from a hair's breadth off the pole on the
  // station's own meridian, the formula's limit.
  int Pole = 0;
};

ListStation PrepareListStation(const GeoPosition& station);

// True when the place is the station itself: the two positions are equal
// once both are held in the station file's single precision (the longitudes
// modulo 360; at a pole any longitude). Such a place has no direction and no
// distance; any other place keeps its bearing, however near.
bool IsStationItself(const ListStation& station, const GeoPosition& place);

// True when the place is the station's antipode in the same sense: the
// positions mirrored through the globe's centre once held in single
// precision (at a pole: the other pole). Every direction leads there.
bool IsStationsAntipode(const ListStation& station, const GeoPosition& place);

// The list's bearing and range. A position that is no place on the globe
// (IsOnTheGlobe), and the station itself, give 0 and 0; the antipode bearing 0 at half the globe
// (12441 miles, exactly HalfCircleMilesExactly).
BearingAndRange ListBearingAndRange(const ListStation& station, const GeoPosition& place);
BearingAndRange ListBearingAndRange(const GeoPosition& station, const GeoPosition& place);

}  // namespace tarvek
