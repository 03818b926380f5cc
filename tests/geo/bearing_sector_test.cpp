// Sectors of bearings: which bearings lie in one across north and round the
// whole circle, and which places lie in one seen from the station.
#include "model/geo/bearing_sector.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvek {

TEST(BearingSector, BearingsInASectorClockwiseFromItsFirst) {
  struct Case {
    BearingSector sector;
    int bearing;
    bool inside;
  };
  const Case cases[] = {
      {{240, 300}, 240, true}, {{240, 300}, 300, true}, {{240, 300}, 239, false}, {{240, 300}, 301, false},
      {{350, 10}, 355, true},  {{350, 10}, 0, true},    {{350, 10}, 10, true},    {{350, 10}, 11, false},
      {{350, 10}, 349, false}, {{10, 350}, 180, true},  {{10, 350}, 0, false},    {{10, 350}, 355, false},
      {{10, 350}, 5, false},   {{90, 90}, 90, true},    {{90, 90}, 91, false},    {{0, 359}, 359, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InSector(c.sector, c.bearing), c.inside) << c.sector.First << "-" << c.sector.Last << " " << c.bearing;
  }
  EXPECT_EQ(SectorAround(270, false), (BearingSector{240, 300, false}));
  EXPECT_EQ(SectorAround(0, true), (BearingSector{330, 30, true}));
  EXPECT_EQ(SectorAround(15, false), (BearingSector{345, 45, false}));
}

TEST(BearingSector, PlacesSeenFromTheStation) {
  const GeoPosition chicago{static_cast<double>(41.93f), -static_cast<double>(87.82f)};
  ListStation station = PrepareListStation(chicago);
  const GeoPosition losAngeles{34.05, -118.24};  // 262 degrees, its long path 82
  int bearing = ListBearingAndRange(station, losAngeles).Bearing;
  ASSERT_EQ(bearing, 262);
  EXPECT_EQ(PlaceInSector({240, 300, false}, station, losAngeles, bearing), 22);
  EXPECT_EQ(PlaceInSector({300, 240, false}, station, losAngeles, bearing), std::nullopt);
  EXPECT_EQ(PlaceInSector({60, 120, true}, station, losAngeles, bearing), 22) << "by its long path, 82";
  EXPECT_EQ(PlaceInSector({240, 300, true}, station, losAngeles, bearing), std::nullopt);
  // No direction: the station itself, a place that is no number or lies
  // beyond a pole. The antipode by its row's bearing, 0 (its long path 180).
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const BearingSector& sector : {BearingSector{0, 359, false}, BearingSector{0, 359, true}}) {
    EXPECT_EQ(PlaceInSector(sector, station, chicago, 0), std::nullopt);
    EXPECT_EQ(PlaceInSector(sector, station, {nan, 0}, 0), std::nullopt);
    EXPECT_EQ(PlaceInSector(sector, station, {91, 0}, 0), std::nullopt);
  }
  const GeoPosition antipode{-chicago.Latitude, chicago.Longitude + 180};
  EXPECT_EQ(PlaceInSector({350, 10, false}, station, antipode, 0), 10);
  EXPECT_EQ(PlaceInSector({100, 110, false}, station, antipode, 0), std::nullopt);
  EXPECT_EQ(PlaceInSector({170, 190, true}, station, antipode, 0), 10);
}

}  // namespace tarvek
