#include "model/geo/grid_locator.h"

#include <gtest/gtest.h>

namespace tarvek {

TEST(GridLocator, CentresOfSquares) {
  struct Case {
    const char* locator;
    double latitude;   // north positive
    double longitude;  // west positive, as the station file keeps it
  };
  // EN61 starts at 88 west and 41 north and spans 2 by 1 degrees, so its centre is 87 and 41.5.
  // Each further pair narrows the square.
  const Case cases[] = {
      {"EN61", 41.5, 87.0},
      {"en61", 41.5, 87.0},
      {"JO62", 52.5, -13.0},
      {"AA00aa", -90 + 1.0 / 48, 180 - 1.0 / 24},
      {"RR99xx", 90 - 1.0 / 48, -(180 - 1.0 / 24)},
      {"EN61ew", 41.9375, 87.625},
      {"EN61EW12", 41 + 22.0 / 24 + 2.0 / 240 + 1.0 / 480, 88 - 4.0 / 12 - 1.0 / 120 - 1.0 / 240},
      {"EN61ew12aa", 41 + 22.0 / 24 + 2.0 / 240 + 1.0 / 11520, 88 - 4.0 / 12 - 1.0 / 120 - 1.0 / 5760},
      {"RR99XX99XX", 90 - 1.0 / 11520, -(180 - 1.0 / 5760)},
  };
  for (const Case& c : cases) {
    auto centre = ParseGridLocator(c.locator);
    ASSERT_TRUE(centre) << c.locator;
    EXPECT_NEAR(centre->Latitude, c.latitude, 1e-12) << c.locator;
    EXPECT_NEAR(WestLongitude(*centre), c.longitude, 1e-12) << c.locator;
  }
}

// Field letters end at R and subsquare letters at X, so SS00 and EN61yz fail. Incomplete pairs and
// stray blanks are refused too.
TEST(GridLocator, RefusedForms) {
  // A field alone (two letters) is no locator: "ok" is a word typed by mistake.
  for (const char* text :
       {"",       "E",     "JJ",    "ok",      "AA",       "RR",         "SS00", "ES00", "EN6",          "EN61yz",
        "EN61ey", "EN 61", "EN61 ", "EN61ew1", "EN61ewAB", "EN61ew12yy", "1N61", "EN6A", "EN61ew12aa00", "41.93"}) {
    EXPECT_FALSE(ParseGridLocator(text)) << "[" << text << "]";
  }
}

}  // namespace tarvek
