// The list's numbers between positions as the data files write them
// (longitudes west positive), for the tables of the tests.
#pragma once

#include "model/geo/geo_position.h"
#include "model/geo/great_circle.h"
#include "model/geo/long_path.h"

namespace tarvek {

inline BearingAndRange BeamBetweenFilePositions(double stationLatitude, double stationWestLongitude, double latitude,
                                                double westLongitude) {
  return ListBearingAndRange(FromWestLongitude(stationLatitude, stationWestLongitude),
                             FromWestLongitude(latitude, westLongitude));
}

inline BothPaths PathsBetweenFilePositions(double stationLatitude, double stationWestLongitude, double latitude,
                                           double westLongitude) {
  return ComputeBothPaths(FromWestLongitude(stationLatitude, stationWestLongitude),
                          FromWestLongitude(latitude, westLongitude));
}

}  // namespace tarvek
