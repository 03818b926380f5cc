// A place on the meridian of the point under the Sun, where the Sun's height
// is known without computing it: tests of day, night and the grey line.
#pragma once

#include <cmath>

#include "model/geo/geo_position.h"

namespace tarvek {

// The place `arc` degrees north of the point under the Sun along its
// meridian, on over the pole down the opposite one: the Sun stands 90 less
// the arc above the horizon there.
inline GeoPosition AlongSunMeridian(const GeoPosition& sun, double arc) {
  double latitude = sun.Latitude + arc;
  double longitude = sun.Longitude;
  if (latitude > 90) {
    latitude = 180 - latitude;
    longitude += 180;
  }
  return GeoPosition{latitude, std::remainder(longitude, 360.0)};
}

}  // namespace tarvek
