// The beam computation written out step by step as first designed, every
// sine and cosine evaluated for every row: the yardstick for the engine.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/geo/great_circle.h"

namespace tarvek {

// Positions as the data files write them: longitudes west positive.
inline BearingAndRange NaiveBeam(double stationLatitude, double stationLongitude, double latitude, double longitude) {
  using namespace great_circle_constants;
  double phiS = stationLatitude / DegreesPerRadian;
  double lambdaS = stationLongitude / DegreesPerRadian;
  double phiP = latitude / DegreesPerRadian;
  double lambdaP = longitude / DegreesPerRadian;
  double delta = lambdaS - lambdaP;
  if (delta > HalfTurn) delta = delta - HalfTurn * 2;
  if (delta < -HalfTurn) delta = HalfTurn * 2 + delta;
  double x = std::sin(phiS) * std::sin(phiP) + std::cos(phiS) * std::cos(phiP) * std::cos(delta);
  x = std::clamp(x, -1.0, 1.0);
  double d = x != 0 ? std::atan(std::sqrt(1 - x * x) / x) : HalfTurn / 2;
  if (x < 0) d = d + HalfTurn;
  double y = (std::sin(phiP) - std::sin(phiS) * std::cos(d)) / (std::cos(phiS) * std::sin(d));
  y = std::clamp(y, -1.0, 1.0);
  double a = y != 0 ? std::atan(std::sqrt(1 - y * y) / y) : HalfTurn / 2;
  if (y < 0) a = a + HalfTurn;
  BearingAndRange result;
  result.Miles = ((d * MinutesPerDegree) * DegreesPerRadian) * MilesPerNauticalMile;
  result.Range = static_cast<int>(std::floor(result.Miles));
  double degrees = a * DegreesPerRadian;
  double bearing = delta >= 0 ? std::floor(degrees + RoundingHalf) : std::floor(FullTurn - degrees + RoundingHalf);
  result.Bearing = bearing >= FullTurn ? 0 : static_cast<int>(bearing);
  return result;
}

}  // namespace tarvek
