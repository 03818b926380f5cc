/*
 * Checks the great-circle bearing and distance from a station to a target, with longitudes counted
 * positive to the west. FromStation measures from one fixed station, while the sweeps call
 * PrepareStation once and hand its result to ComputeBeam for many targets. Bearings are whole
 * degrees from 0 to 359, and ranges are whole miles up to 12441, half the way round the globe.
 */
#include "beam_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The station as the set-up program stores it: single-precision values widened.
const double stationLatitude = static_cast<double>(41.93f);
const double stationLongitude = static_cast<double>(87.82f);

BeamResult FromStation(double latitude, double longitude) {
  return ComputeBeam(stationLatitude, stationLongitude, latitude, longitude);
}

}  // namespace

TEST(BeamComputation, KnownPlacesFromTheStation) {
  struct Case {
    const char* place;
    double latitude, longitude;
    int bearing, range;
  };
  // The last two rows straddle north: longitude 88.5 lies 0.68 degrees west of 87.82 and gives
  // 359, while 87.0 lies 0.82 east and gives 1.
  const Case cases[] = {
      {"London", 51.5, 0.12, 48, 3954},
      {"Rio de Janeiro", -22.9, 43.2, 138, 5310},
      {"Honolulu", 21.3, 157.85, 274, 4240},  // 273.76 rounds up on the west side too
      {"Tokyo", 35.68, -139.77, 323, 6291},
      {"Sydney", -33.87, -151.21, 260, 9238},
      {"Anchorage", 61.2, 149.9, 320, 2841},
      {"a little west of north", 60, 88.5, 359, 1249},
      {"a little east of north", 60, 87.0, 1, 1249},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromStation(c.latitude, c.longitude), (BeamResult{c.bearing, c.range})) << c.place;
  }
}

TEST(BeamComputation, DegenerateRowsHaveSoundResults) {
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude), (BeamResult{0, 0}));
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude - 360), (BeamResult{0, 0}));
  // At the antipode, as at distance 0, no direction is better than another, so the bearing is
  // pinned to 0 instead of being left to rounding.
  EXPECT_EQ(FromStation(-stationLatitude, stationLongitude - 180), (BeamResult{0, 12441}));
  EXPECT_EQ(ComputeBeam(90, 0, -90, 45), (BeamResult{0, 12441}));
  EXPECT_EQ(ComputeBeam(90, 0, 90, 123), (BeamResult{0, 0}));
  // Due north and due south on the station's own longitude.
  EXPECT_EQ(FromStation(60, stationLongitude).Bearing, 0);
  EXPECT_EQ(FromStation(-10, stationLongitude).Bearing, 180);
  // Latitudes 41.93 and -10 are 51.93 degrees apart, and 51.93 / 180 * 12441 gives 3589.
  EXPECT_EQ(FromStation(-10, stationLongitude).Range, 3589);  // 51.93 degrees of arc
}

TEST(BeamComputation, AnyNumbersGiveABearingAndRangeInRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0,    -0.0, 90,  -90,  180,   -180,  359.999, 1e-300, 1e300, -1e300, 4e9,
                           -4e9, nan,  inf, -inf, 91.5, -181, 720.25,  1e-320, 33.3,  -77.7};
  for (double sLat : values) {
    for (double sLon : {0.0, 87.82, -1e300, nan}) {
      StationPosition station = PrepareStation(sLat, sLon);
      for (double lat : values) {
        for (double lon : values) {
          BeamResult r = ComputeBeam(station, lat, lon);
          ASSERT_GE(r.Bearing, 0);
          ASSERT_LE(r.Bearing, 359);
          ASSERT_GE(r.Range, 0);
          ASSERT_LE(r.Range, 12441);
        }
      }
    }
  }
  // A target that is not a finite number gives the zero result.
  EXPECT_EQ(FromStation(nan, 10), (BeamResult{0, 0}));
  EXPECT_EQ(FromStation(10, inf), (BeamResult{0, 0}));
}

TEST(BeamComputation, PreparedStationGivesTheSameBits) {
  StationPosition station = PrepareStation(stationLatitude, stationLongitude);
  for (double lat = -89.5; lat < 90; lat += 7.3) {
    for (double lon = -179.5; lon < 180; lon += 11.1) {
      EXPECT_EQ(ComputeBeam(station, lat, lon), FromStation(lat, lon));
    }
  }
}
