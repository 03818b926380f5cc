/*
 * Checks both ways between a compass bearing and the number a rotator is sent. AzimuthForBearing
 * has to find a number within the rotator's limits that points the bearing's way, or report that
 * there is none. BearingOfAzimuth then turns that number back, so an azimuth that is in range but
 * points elsewhere fails as well. The last test takes the way back by itself, with rounding and
 * wrapping.
 */
#include "system/rotator/rotator_bearing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvek {

namespace {

// An empty Azimuth means that no number in the range points along the bearing.
struct RangeCase {
  double Bearing;
  double MinAzimuth;
  double MaxAzimuth;
  std::optional<double> Azimuth;
};

class AzimuthInRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AzimuthInRange, BearingIsSentAsTheNumberInTheRotatorsRange) {
  const RangeCase& c = GetParam();
  std::optional<double> azimuth = AzimuthForBearing(c.Bearing, c.MinAzimuth, c.MaxAzimuth);
  // This has to stop the test on a mismatch, because the comparison below reads both optionals
  // once the first holds a value.
  ASSERT_EQ(azimuth.has_value(), c.Azimuth.has_value());
  if (azimuth) {
    EXPECT_DOUBLE_EQ(*azimuth, *c.Azimuth);
    // Whatever is sent points the way the bearing does.
    EXPECT_EQ(BearingOfAzimuth(*azimuth), BearingOfAzimuth(c.Bearing));
  }
}

INSTANTIATE_TEST_SUITE_P(ZeroTo360, AzimuthInRange,
                         ::testing::Values(RangeCase{0, 0, 360, 0}, RangeCase{90, 0, 360, 90},
                                           RangeCase{180, 0, 360, 180}, RangeCase{273, 0, 360, 273},
                                           RangeCase{359, 0, 360, 359}));

INSTANTIATE_TEST_SUITE_P(MinusOneEightyTo180, AzimuthInRange,
                         ::testing::Values(RangeCase{0, -180, 180, 0}, RangeCase{90, -180, 180, 90},
                                           RangeCase{180, -180, 180, 180}, RangeCase{273, -180, 180, -87},
                                           RangeCase{359, -180, 180, -1}));

// In 90..450 the bearing 30 lies below the start, so 30 + 360 = 390 is sent. In -180..180 the
// bearing 633 is first 273 and then 273 - 360 = -87. NaN as the bearing or as a limit gives no
// azimuth.
INSTANTIATE_TEST_SUITE_P(OtherRanges, AzimuthInRange,
                         ::testing::Values(
                             // Overlap: a bearing that can be had twice is sent as itself.
                             RangeCase{30, 0, 450, 30}, RangeCase{273, -180, 450, 273},
                             // A range that starts past north.
                             RangeCase{30, 90, 450, 390}, RangeCase{180, 90, 450, 180},
                             // Bearings outside 0..359 are taken round first.
                             RangeCase{360, 0, 360, 0}, RangeCase{-87, 0, 360, 273}, RangeCase{633, -180, 180, -87},
                             // A rotator that cannot reach the bearing at all.
                             RangeCase{273, 0, 180, std::nullopt}, RangeCase{90, 100, 200, std::nullopt},
                             RangeCase{std::numeric_limits<double>::quiet_NaN(), 0, 360, std::nullopt},
                             RangeCase{90, std::numeric_limits<double>::quiet_NaN(), 360, std::nullopt}));

TEST(BearingOfAzimuth, ReportedAzimuthIsAWholeBearing) {
  struct Case {
    double Azimuth;
    int Bearing;
  };
  // The result is rounded to a whole degree and kept in 0..359, so 359.6 becomes 0 and not 360.
  // The half in 272.5 goes up to 273, and NaN gives 0.
  for (Case c : {Case{0, 0}, Case{-87, 273}, Case{-1, 359}, Case{-0.4, 0}, Case{359.6, 0}, Case{450, 90},
                 Case{180, 180}, Case{-180, 180}, Case{272.5, 273}, Case{-360, 0}, Case{std::nan(""), 0}}) {
    EXPECT_EQ(BearingOfAzimuth(c.Azimuth), c.Bearing) << c.Azimuth;
  }
}

}  // namespace

}  // namespace tarvek
