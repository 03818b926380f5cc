// Bearings in a rotator's own terms: a rotator counts its azimuth over its own
// range (0 to 360, -180 to 180, 0 to 450, ...), and a true bearing has to be
// sent as the number in that range that points the same way.
#pragma once

#include <optional>

namespace tarvek {

// The azimuth to send a rotator with the range minAzimuth..maxAzimuth for a
// bearing in degrees east of north: the bearing itself (taken to 0..360)
// where the range holds it, else the nearest number that is a whole number of
// turns away from it and lies in the range (273 on -180..180 is -87). None
// when no such number lies in the range (273 on 0..180).
std::optional<double> AzimuthForBearing(double bearing, double minAzimuth, double maxAzimuth);

// The whole-degree bearing 0..359 that an azimuth a rotator reports points to
// (-87 is 273, 450 is 90).
int BearingOfAzimuth(double azimuth);

}  // namespace tarvek
