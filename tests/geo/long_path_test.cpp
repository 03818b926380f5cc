#include "model/geo/long_path.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvek {

using namespace long_path_constants;

namespace {

// The station as the set-up program stores it: single-precision values widened.
const double stationLatitude = static_cast<double>(41.93f);
const double stationLongitude = static_cast<double>(87.82f);

// The tables write positions as the data files do: longitudes west positive.
BothPaths PathsBetween(double sLatitude, double sLongitude, double latitude, double longitude) {
  return ComputeBothPaths(FromWestLongitude(sLatitude, sLongitude), FromWestLongitude(latitude, longitude));
}

BearingAndRange Beam(double sLatitude, double sLongitude, double latitude, double longitude) {
  return ListBearingAndRange(FromWestLongitude(sLatitude, sLongitude), FromWestLongitude(latitude, longitude));
}

BothPaths FromStation(double latitude, double longitude) {
  return PathsBetween(stationLatitude, stationLongitude, latitude, longitude);
}

BothPaths Paths(PathKind kind, int shortBearing, int shortMiles, int shortKm, int longBearing, int longMiles,
                int longKm) {
  return {kind, shortBearing, shortMiles, shortKm, longBearing, longMiles, longKm};
}

}  // namespace

TEST(LongPath, TheListsHalfAndFullCircle) {
  // What the list gives for the antipode, and twice that.
  EXPECT_EQ(Beam(stationLatitude, stationLongitude, -stationLatitude, stationLongitude - 180).Range, HalfCircleMiles);
  EXPECT_EQ(HalfCircleMiles, 12441);
  // The whole circle in whole miles: the long path from the station itself.
  EXPECT_EQ(static_cast<int>(FullCircleMilesExactly), 24883);
}

TEST(LongPath, KnownPlacesBothWays) {
  struct Case {
    const char* place;
    double stationLatitude, stationLongitude, latitude, longitude;
    BothPaths paths;
  };
  const Case cases[] = {
      {"London", stationLatitude, stationLongitude, 51.5, 0.12,
       Paths(PathKind::Directions, 48, 3954, 6364, 228, 20928, 33681)},
      {"Sydney: the long bearing wraps past north", stationLatitude, stationLongitude, -33.87, -151.21,
       Paths(PathKind::Directions, 260, 9238, 14867, 80, 15645, 25178)},
      // The long way is the whole circle (24883.16) less the short way's
      // exact 8597.x miles: 16286.x, so 16286, not 24882 - 8597.
      {"the Spratly Islands (1S)", stationLatitude, stationLongitude, 9.88, -114.23,
       Paths(PathKind::Directions, 333, 8597, 13835, 153, 16286, 26209)},
      {"one mile north", stationLatitude, stationLongitude, stationLatitude + 0.02, stationLongitude,
       Paths(PathKind::Directions, 0, 1, 2, 180, 24881, 40043)},
      // Over the date line, both ways along it.
      {"Fiji to Samoa", -17.7, -178.0, -13.8, 171.8, Paths(PathKind::Directions, 70, 729, 1174, 250, 24153, 38870)},
      {"Samoa to Fiji", -13.8, 171.8, -17.7, -178.0, Paths(PathKind::Directions, 247, 729, 1174, 67, 24153, 38870)},
      {"179.5 W to 179.5 E on the equator", 0, 179.5, 0, -179.5,
       Paths(PathKind::Directions, 270, 69, 111, 90, 24814, 39934)},
      // The poles, as the list gives their bearings.
      {"to the North Pole", stationLatitude, stationLongitude, 90, 0,
       Paths(PathKind::Directions, 0, 3322, 5347, 180, 21560, 34698)},
      {"to the South Pole", stationLatitude, stationLongitude, -90, 0,
       Paths(PathKind::Directions, 180, 9118, 14675, 0, 15764, 25369)},
      {"from the North Pole", 90, 0, stationLatitude, stationLongitude,
       Paths(PathKind::Directions, 268, 3322, 5347, 88, 21560, 34698)},
      {"from the South Pole", -90, 0, -33.87, -151.21, Paths(PathKind::Directions, 151, 3879, 6243, 331, 21003, 33801)},
      // Near the antipode: a mile or two short of half the globe there is one
      // short way and one long way, the long way a few miles longer.
      {"0.01 degrees north of the antipode", stationLatitude, stationLongitude, -stationLatitude + 0.01,
       stationLongitude - 180, Paths(PathKind::Directions, 0, 12440, 20021, 180, 12442, 20023)},
      {"0.05 degrees east of the antipode", stationLatitude, stationLongitude, -stationLatitude,
       stationLongitude - 180 + 0.05, Paths(PathKind::Directions, 90, 12439, 20018, 270, 12444, 20026)},
  };
  for (const Case& c : cases) {
    BothPaths paths = PathsBetween(c.stationLatitude, c.stationLongitude, c.latitude, c.longitude);
    EXPECT_EQ(paths, c.paths) << c.place;
    // The short path is the list's own row.
    BearingAndRange row = Beam(c.stationLatitude, c.stationLongitude, c.latitude, c.longitude);
    EXPECT_EQ(paths.ShortBearing, row.Bearing) << c.place;
    EXPECT_EQ(paths.ShortMiles, row.Range) << c.place;
  }
}

TEST(LongPath, TheStationItselfHasNoDirection) {
  const BothPaths itself = Paths(PathKind::StationItself, 0, 0, 0, 0, 24883, 40045);
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude), itself);
  // The same meridian written once round is no position on the globe.
  EXPECT_EQ(FromStation(stationLatitude, stationLongitude - 360).Kind, PathKind::NoAnswer);
  EXPECT_EQ(PathsBetween(90, 0, 90, 123), itself);  // one pole, any longitude
  // The same figures in double precision, as QTH.DAT holds them.
  EXPECT_EQ(FromStation(41.93, 87.82), itself);
  // Less than a mile away is another place: it keeps its bearing at 0 miles
  // (and 1 km: 0.69 miles are 1.11 km).
  EXPECT_EQ(FromStation(stationLatitude + 0.01, stationLongitude),
            Paths(PathKind::Directions, 0, 0, 1, 180, 24882, 40044));
}

TEST(LongPath, AtTheAntipodeEveryDirectionIsTheLongPath) {
  // Its row's bearing, 0, and the long path's as every row's, that plus 180.
  const BothPaths antipode = Paths(PathKind::Antipode, 0, HalfCircleMiles, 20022, 180, HalfCircleMiles, 20022);
  EXPECT_EQ(FromStation(-stationLatitude, stationLongitude - 180), antipode);
  // 267.82 W is no longitude on the globe (92.18 E would be).
  EXPECT_EQ(FromStation(-stationLatitude, stationLongitude + 180).Kind, PathKind::NoAnswer);
  EXPECT_EQ(PathsBetween(90, 0, -90, 45), antipode);  // pole to pole
  // The antipode's figures as QTH.DAT would hold them in double precision.
  EXPECT_EQ(FromStation(-41.93, 87.82 - 180), antipode);
  // Within the last mile of half the globe the list shows the half circle,
  // and the place keeps its bearing, as one near the station does: the row
  // and the page agree.
  BearingAndRange nearly = Beam(stationLatitude, stationLongitude, -stationLatitude + 0.001, stationLongitude - 180);
  EXPECT_EQ(nearly.Range, HalfCircleMiles);
  EXPECT_EQ(FromStation(-stationLatitude + 0.001, stationLongitude - 180),
            Paths(PathKind::Directions, nearly.Bearing, HalfCircleMiles, 20022, (nearly.Bearing + 180) % 360,
                  HalfCircleMiles, 20022));
}

TEST(LongPath, PositionsThatAreNotNumbersGiveNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FromStation(nan, 10), BothPaths{});
  EXPECT_EQ(FromStation(10, -inf), BothPaths{});
  EXPECT_EQ(PathsBetween(inf, 0, 10, 10), BothPaths{});
  EXPECT_EQ(PathsBetween(0, nan, 10, 10), BothPaths{});
  EXPECT_EQ(BothPaths{}.Kind, PathKind::NoAnswer);
  // Nor does a place beyond a pole; the poles are places like any other.
  EXPECT_EQ(FromStation(91, 10), BothPaths{});
  EXPECT_EQ(FromStation(-90.5, 10), BothPaths{});
  EXPECT_EQ(FromStation(1e308, 0), BothPaths{});
  EXPECT_NE(FromStation(90, 180).Kind, PathKind::NoAnswer);
  EXPECT_NE(FromStation(-90, -180).Kind, PathKind::NoAnswer);
}

// A distance's kilometres are its exact length in km with the fraction
// dropped, as its miles are: Los Angeles from Chicago is 1733.68 miles, so
// 2790.08 km: 2790, where the whole miles times 1.609344 would give 2788.99.
TEST(LongPath, KilometresAreTheExactDistanceWithItsFractionDropped) {
  struct Case {
    double miles;
    int kilometres;
  };
  const Case cases[] = {{0, 0},         {0.62, 0},         {0.6214, 1},      {1733.6777, 2790},
                        {1733.0, 2788}, {12441.58, 20022}, {24883.16, 40045}};
  for (const Case& c : cases) EXPECT_EQ(WholeKilometres(c.miles), c.kilometres) << c.miles;
  BothPaths losAngeles = FromStation(34.05, 118.24);
  EXPECT_EQ(losAngeles.ShortMiles, 1733);
  EXPECT_EQ(losAngeles.ShortKilometres, 2790);
  EXPECT_EQ(losAngeles.LongKilometres, 37255);
  EXPECT_NEAR(Beam(stationLatitude, stationLongitude, 34.05, 118.24).Miles * KilometresPerMile, 2790.0, 0.1);
}

// Over the globe: the two ways make the list's full circle less the fractions, the long bearing
// is the short one turned round, and the long way is never the shorter.
TEST(LongPath, BothWaysMakeTheFullCircleEverywhere) {
  ListStation station = PrepareListStation(FromWestLongitude(stationLatitude, stationLongitude));
  for (double latitude = -90; latitude <= 90; latitude += 2.5) {
    for (double longitude = -180; longitude < 180; longitude += 3.7) {
      BothPaths paths = ComputeBothPaths(station, FromWestLongitude(latitude, longitude));
      ASSERT_NE(paths.Kind, PathKind::NoAnswer);
      // Each way its exact length with the fraction dropped: together a
      // mile or none short of the whole circle's 24883.16.
      ASSERT_GE(paths.ShortMiles + paths.LongMiles, 24882);
      ASSERT_LE(paths.ShortMiles + paths.LongMiles, 24883);
      ASSERT_LE(paths.ShortMiles, paths.LongMiles);
      // Each way in km with its fraction dropped: together a kilometre or
      // two short of the whole circle's 40045.56.
      ASSERT_LE(paths.ShortKilometres, paths.LongKilometres);
      ASSERT_GE(paths.ShortKilometres + paths.LongKilometres, 40044);
      ASSERT_LE(paths.ShortKilometres + paths.LongKilometres, 40045);
      if (paths.Kind == PathKind::Directions) {
        ASSERT_EQ((paths.ShortBearing + 180) % 360, paths.LongBearing);
        ASSERT_GE(paths.LongBearing, 0);
        ASSERT_LE(paths.LongBearing, 359);
      }
    }
  }
}

}  // namespace tarvek
