/*
 * Converts between true bearings and a rotator's own count by adding or dropping whole turns,
 * after folding the input into 0 up to but not including 360.
 */
#include "system/rotator/rotator_bearing.h"

#include <cmath>

namespace tarvek {

namespace {

double Wrapped(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0) wrapped += 360.0;
  // A tiny negative remainder plus 360 can round to exactly 360.0, which must become 0.
  return wrapped >= 360.0 ? 0.0 : wrapped;
}

}  // namespace

std::optional<double> AzimuthForBearing(double bearing, double minAzimuth, double maxAzimuth) {
  if (!std::isfinite(bearing) || !std::isfinite(minAzimuth) || !std::isfinite(maxAzimuth)) return std::nullopt;
  double wanted = Wrapped(bearing);
  std::optional<double> best;
  // Three turns either way cover every range a rotator can have.
  for (int turns = -3; turns <= 3; ++turns) {
    double candidate = wanted + 360.0 * turns;
    if (candidate < minAzimuth || candidate > maxAzimuth) continue;
    if (!best || std::fabs(candidate - wanted) < std::fabs(*best - wanted)) best = candidate;
  }
  return best;
}

int BearingOfAzimuth(double azimuth) {
  if (!std::isfinite(azimuth)) return 0;
  long whole = std::lround(Wrapped(azimuth));
  // 359.6 rounds to 360, and the remainder brings it back to 0.
  return static_cast<int>(whole % 360);
}

}  // namespace tarvek
