#include "model/geo/sun_position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvek {

using namespace std::chrono;

// The Sun overhead at the equinoxes and solstices: its declination and the
// longitude where it is noon (the equation of time puts it a few degrees off
// Greenwich at 12:00 UTC).
TEST(SunPosition, OverheadAtTheEquinoxesAndSolstices) {
  struct Case {
    const char* name;
    sys_seconds moment;
    double latitude, longitude;  // within 0.3 degrees
  };
  const Case cases[] = {
      {"March equinox 2024, 12:00 UTC", sys_days{year{2024} / March / 20} + hours{12}, -0.1, 1.9},
      {"June solstice 2024, 12:00 UTC", sys_days{year{2024} / June / 20} + hours{12}, 23.44, 0.4},
      {"September equinox 2024, 00:00 UTC", sys_days{year{2024} / September / 22}, 0.1, 178.3},
      {"December solstice 2024, 00:00 UTC", sys_days{year{2024} / December / 21}, -23.44, 179.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeoPosition sun = SubsolarPoint(c.moment);
    EXPECT_NEAR(sun.Latitude, c.latitude, 0.3);
    EXPECT_NEAR(std::remainder(sun.Longitude - c.longitude, 360.0), 0, 0.3);
  }
}

TEST(SunPosition, AltitudeOverAPlace) {
  GeoPosition sun{10, 20};
  EXPECT_NEAR(SunAltitude(sun, sun), 90, 1e-9);
  EXPECT_NEAR(SunAltitude({-10, -160}, sun), -90, 1e-9);
  GeoPosition equinox{0, 20};
  EXPECT_NEAR(SunAltitude({0, 110}, equinox), 0, 1e-9);  // a quarter turn away
  EXPECT_NEAR(SunAltitude({0, 113}, equinox), -3, 1e-9);
  EXPECT_NEAR(SunAltitude({60, 20}, equinox), 30, 1e-9);
}

}  // namespace tarvek
