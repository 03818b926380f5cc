// The world's data on their way to the map: the texts of data/world/ read
// (with their borders), WORLD.DAT written and read back in both its layouts,
// the supplied world's borders where they are, and the raster's sampler
// agreeing with SurfaceAt.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "model/data_text/world_text.h"
#include "model/map_model/map_model.h"
#include "model/map_model/surface_sampler.h"
#include "model/records/world_file.h"
#include "tests/support/supplied_world.h"

namespace tarvek {

namespace {

const char* const Land =
    "# a comment\n"
    "TARVEK land\nsource GSHHG 2.3.7 crude\nstep 90\ncolumns 5\nrows 3\n5\n1 3 1\n5\n";
const char* const Shores = "TARVEK shores\nsource GSHHG 2.3.7 crude\nunit 0.01\nsegments 1\n100 200 5 -5\n";
const char* const Borders =
    "TARVEK borders\nsource WDBII from GSHHG 2.3.7 low\nunit 0.01\nsegments 2\n"
    "600 4800 10 10 20 -5\r\n-100 0 0 100\n";

}  // namespace

TEST(WorldText, BordersAreReadWithTheirOwnSource) {
  std::string error;
  std::optional<WorldData> world = ParseWorldText(Land, Shores, Borders, error);
  ASSERT_TRUE(world) << error;
  EXPECT_EQ(world->BorderSource, "WDBII from GSHHG 2.3.7 low");
  ASSERT_EQ(world->Borders.size(), 2u);
  EXPECT_EQ(world->Borders[0], (ShoreLine{{600, 4800}, {610, 4810}, {630, 4805}}));
  EXPECT_EQ(world->Borders[1], (ShoreLine{{-100, 0}, {-100, 100}}));
  EXPECT_TRUE(world->LandNode(1, 2));
  // Without the borders' text the world has none.
  world = ParseWorldText(Land, Shores, error);
  ASSERT_TRUE(world) << error;
  EXPECT_TRUE(world->Borders.empty());
}

TEST(WorldText, AFaultyBordersTextIsRefusedAtItsLine) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  const Case cases[] = {
      {"TARVEK shores\nsource S\nunit 0.01\nsegments 0\n", "borders.txt:1: not a borders file"},
      {"TARVEK borders\nsource S\nunit 0.1\nsegments 0\n", "borders.txt:3: the unit must be 0.01"},
      {"TARVEK borders\nsource S\nunit 0.01\nsegments 2\n0 0 1 1\n",
       "borders.txt:4: segments is not the count of the lines that follow"},
      {"TARVEK borders\nsource S\nunit 0.01\nsegments 1\n0 0 1\n",
       "borders.txt:5: a segment is pairs of numbers, two points at least"},
      {"TARVEK borders\nsource S\nunit 0.01\nsegments 1\n17000 0 1001 0\n",
       "borders.txt:5: a point lies off the globe"},
      {"TARVEK borders\nsource S\n", "borders.txt:2: the header needs source, unit and segments"},
      {"", "borders.txt:1: not a borders file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string error;
    EXPECT_FALSE(ParseWorldText(Land, Shores, c.Text, error));
    EXPECT_EQ(error, c.Error);
  }
}

TEST(WorldFile, BordersRoundTripAndTheFirstLayoutStillReads) {
  std::string error;
  WorldData world = *ParseWorldText(Land, Shores, Borders, error);
  std::vector<std::uint8_t> bytes = EncodeWorld(world);
  std::optional<WorldData> back = DecodeWorld(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, world);
  // Every shorter piece of the file is refused, never read past.
  for (std::size_t length : {bytes.size() - 1, bytes.size() - 4, bytes.size() / 2, std::size_t{20}}) {
    EXPECT_FALSE(DecodeWorld(std::span(bytes).first(length), error)) << length;
    EXPECT_EQ(error, "it is cut short or damaged");
  }
  // The first layout: the same bytes up to the shorelines under the old
  // name, without the borders.
  WorldData withoutBorders = world;
  withoutBorders.Borders.clear();
  withoutBorders.BorderSource.clear();
  std::vector<std::uint8_t> first = EncodeWorld(withoutBorders);
  first.resize(first.size() - 2 - 4);  // no borders' source, no count of borders
  first[13] = '1';
  back = DecodeWorld(first, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, withoutBorders);
  first[13] = '3';
  EXPECT_FALSE(DecodeWorld(first, error));
  EXPECT_EQ(error, "it is no world file");
}

// The supplied world's borders: France and Germany meet on the Rhine, no
// border crosses the open Atlantic, and the whole file stays small.
TEST(WorldFile, TheSuppliedBordersLieWhereTheCountriesMeet) {
  const WorldData& world = SuppliedWorld();
  EXPECT_EQ(world.BorderSource, "WDBII from GSHHG 2.3.7 low");
  EXPECT_GT(world.Borders.size(), 500u);
  auto pointsIn = [&](double south, double north, double west, double east) {
    int count = 0;
    for (const ShoreLine& line : world.Borders) {
      for (const ShorePoint& point : line) {
        double latitude = point.Latitude / 100.0, longitude = point.Longitude / 100.0;
        if (latitude >= south && latitude <= north && longitude >= west && longitude <= east) ++count;
      }
    }
    return count;
  };
  EXPECT_GT(pointsIn(47.5, 49.0, 7.4, 8.3), 3) << "the Rhine between Basel and Lauterbourg";
  EXPECT_EQ(pointsIn(20, 45, -50, -25), 0) << "the mid-Atlantic";
  EXPECT_LT(EncodeWorld(world).size(), 1024u * 1024u);
}

// The raster's sampler tells what SurfaceAt tells, but at the edges of grid
// nodes, from stations round the globe, by day, night and the grey line.
TEST(SurfaceSampler, AgreesWithSurfaceAt) {
  std::mt19937 random(33);
  std::uniform_real_distribution<double> coordinate(-1, 1);
  for (GeoPosition station : {GeoPosition{41.93, -87.82}, GeoPosition{-33.87, 151.21}, GeoPosition{90, 0},
                              GeoPosition{-90, 0}, GeoPosition{0, 180}}) {
    MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles,
                                  std::chrono::sys_days{std::chrono::year{2024} / 6 / 20} + std::chrono::hours{7});
    SurfaceSampler sampler = PrepareSurfaceSampler(model);
    int points = 0, differ = 0;
    for (int i = 0; i < 200000; ++i) {
      MapPoint point{coordinate(random), coordinate(random)};
      Surface expected = SurfaceAt(model, point);
      Surface sampled = SampleSurface(sampler, point);
      if (expected.Ground == GroundKind::Outside) {
        EXPECT_EQ(sampled.Ground, GroundKind::Outside);
        continue;
      }
      ++points;
      if (sampled.Ground != expected.Ground || sampled.Light != expected.Light) ++differ;
    }
    SCOPED_TRACE(station.Latitude);
    EXPECT_LT(differ, points / 2000) << differ << " of " << points;
  }
  // The arctangent itself, all round and at the axes.
  for (int i = -1800; i <= 1800; ++i) {
    double angle = i * std::numbers::pi / 1800;
    for (double length : {1e-9, 0.5, 3.0}) {
      double y = length * std::sin(angle), x = length * std::cos(angle);
      EXPECT_NEAR(FastAtan2(y, x), std::atan2(y, x), 3e-8) << i;
    }
  }
  EXPECT_EQ(FastAtan2(0, 0), 0);
}

}  // namespace tarvek
