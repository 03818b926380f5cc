// The map's model on the supplied world: land and water where they are,
// seen from stations round the globe, the antipode's land round the rim,
// day, night and the grey line, the rings and the paths.
#include "model/map_model/map_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/geo/sun_position.h"
#include "model/geo/sun_times.h"
#include "model/map_model/world.h"
#include "tests/support/sun_meridian.h"
#include "tests/support/supplied_world.h"

namespace tarvek {

using namespace std::chrono;

namespace {

struct Station {
  const char* Name;
  GeoPosition Position;
};
const Station Stations[] = {{"Chicago", {41.93, -87.82}},
                            {"Sydney", {-33.87, 151.21}},
                            {"Madrid", {40.42, -3.70}},
                            {"the North Pole", {90, 0}}};

}  // namespace

// Points well inside land and sea, found where the projection puts them.
TEST(MapModel, LandAndWaterWhereTheyAre) {
  struct Point {
    const char* Name;
    GeoPosition Position;
    GroundKind Ground;
  };
  const Point points[] = {
      {"the Sahara", {23, 13}, GroundKind::Land},
      {"Australia", {-25, 134}, GroundKind::Land},
      {"Greenland", {75, -40}, GroundKind::Land},
      {"Antarctica", {-80, 0}, GroundKind::Land},
      {"the Pacific", {0, -150}, GroundKind::Sea},
      {"the Atlantic", {30, -40}, GroundKind::Sea},
      {"the Indian Ocean", {-20, 80}, GroundKind::Sea},
      {"the Caspian Sea, a lake", {42, 51}, GroundKind::Sea},
      {"Madrid's antipode (New Zealand)", {-40.42, 176.30}, GroundKind::Land},
  };
  for (const Station& station : Stations) {
    MapModel model = MakeMapModel(station.Position, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    for (const Point& point : points) {
      SCOPED_TRACE(std::string(station.Name) + ": " + point.Name);
      Surface surface = SurfaceAt(model, ProjectAzimuthal(model.Centre, point.Position));
      EXPECT_EQ(surface.Ground, point.Ground);
      EXPECT_EQ(surface.Light, LightKind::Day) << "no moment, no night";
    }
    EXPECT_EQ(SurfaceAt(model, {0.8, 0.8}).Ground, GroundKind::Outside);
  }
}

// Land that reaches round the antipode is drawn round the rim: from Madrid,
// New Zealand fills much of the last stretch; from Chicago the rim is sea.
TEST(MapModel, TheAntipodesLandLiesRoundTheRim) {
  auto landOnTheRim = [](const GeoPosition& station) {
    MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    int land = 0;
    for (int degree = 0; degree < 360; ++degree) {
      land += SurfaceAt(model, PointAt(degree, 0.999)).Ground == GroundKind::Land;
    }
    return land;
  };
  EXPECT_GT(landOnTheRim({40.42, -3.70}), 180);
  EXPECT_EQ(landOnTheRim({41.93, -87.82}), 0);
}

// The light of a moment: the Sun well above the horizon is day, well below
// it night, 3 degrees below it the grey line; at the equinoxes and
// solstices, at 00:00 and 12:00 UTC.
TEST(MapModel, DayNightAndTheGreyLine) {
  const sys_seconds moments[] = {
      sys_days{year{2024} / March / 20},     sys_days{year{2024} / March / 20} + hours{12},
      sys_days{year{2024} / June / 20},      sys_days{year{2024} / June / 20} + hours{12},
      sys_days{year{2024} / September / 22}, sys_days{year{2024} / September / 22} + hours{12},
      sys_days{year{2024} / December / 21},  sys_days{year{2024} / December / 21} + hours{12},
  };
  for (sys_seconds moment : moments) {
    MapModel model = MakeMapModel(Stations[0].Position, SuppliedWorld(), RangeUnit::Miles, moment);
    GeoPosition sun = SubsolarPoint(moment);
    auto along = [&](double arc) { return AlongSunMeridian(sun, arc); };
    SCOPED_TRACE(moment.time_since_epoch().count());
    EXPECT_EQ(LightAt(model, along(20)), LightKind::Day);       // 70 degrees up
    EXPECT_EQ(LightAt(model, along(85)), LightKind::Day);       // 5 degrees up
    EXPECT_EQ(LightAt(model, along(93)), LightKind::GreyLine);  // 3 degrees down
    EXPECT_EQ(LightAt(model, along(100)), LightKind::Night);    // 10 degrees down
    EXPECT_EQ(LightAt(model, along(160)), LightKind::Night);
    // The same through the map's own points.
    EXPECT_EQ(SurfaceAt(model, ProjectAzimuthal(model.Centre, along(93))).Light, LightKind::GreyLine);
  }
}

// The map's day begins and ends where the sun times' do: a minute after the
// sunrise the times give (Chicago's 10:16 UTC on 21 June) the place is in
// day, a minute before it in the grey line; likewise round sunset.
TEST(MapModel, DayBeginsAtTheSunriseTheTimesGive) {
  const sys_days days[] = {sys_days{year{2024} / June / 21}, sys_days{year{2024} / December / 21},
                           sys_days{year{2024} / March / 20}};
  for (const Station& station : Stations) {
    for (sys_days day : days) {
      SunTimes sun = ComputeSunTimes(station.Position, day);
      if (sun.State != SunState::RisesOrSets) continue;
      SCOPED_TRACE(std::string(station.Name) + " " + std::to_string(day.time_since_epoch().count()));
      auto light = [&](int minutes) {
        sys_seconds moment = day + std::chrono::minutes{minutes};
        return LightAt(MakeMapModel(station.Position, SuppliedWorld(), RangeUnit::Miles, moment), station.Position);
      };
      if (sun.Sunrise != NoSunEvent) {
        EXPECT_EQ(light(sun.Sunrise + 1), LightKind::Day);
        EXPECT_EQ(light(sun.Sunrise - 1), LightKind::GreyLine);
      }
      if (sun.Sunset != NoSunEvent) {
        EXPECT_EQ(light(sun.Sunset - 1), LightKind::Day);
        EXPECT_EQ(light(sun.Sunset + 1), LightKind::GreyLine);
      }
    }
  }
  // Chicago's sunrise on the June solstice, as trvbeam prints it.
  EXPECT_EQ(ComputeSunTimes(Stations[0].Position, sys_days{year{2024} / June / 21}).Sunrise, 10 * 60 + 16);
}

TEST(MapModel, RingsPlacesAndPaths) {
  std::vector<MapRing> miles = RangeRings(RangeUnit::Miles);
  ASSERT_EQ(miles.size(), 4u);  // 2500 to 10000 miles inside the rim of 12441
  EXPECT_EQ(miles[0].Figure, 2500);
  EXPECT_NEAR(miles[3].Distance, 10000 / 12441.7, 1e-4);
  std::vector<MapRing> km = RangeRings(RangeUnit::Kilometres);
  ASSERT_EQ(km.size(), 4u);  // 5000 to 20000 km inside the rim of 20023 km
  EXPECT_EQ(km[3].Figure, 20000);
  EXPECT_LT(km[3].Distance, 1);

  // On a screen the step grows with a small disc so that rings stand some
  // 10 pixels apart: the disc of 80x25 has a radius of 24 pixels, 120x40 39,
  // 160x50 49, 240x67 66.
  struct RingCase {
    RangeUnit Unit;
    double Radius;
    std::vector<int> Figures;
  };
  const RingCase ringCases[] = {
      {RangeUnit::Miles, 24, {5000, 10000}},
      {RangeUnit::Miles, 39, {5000, 10000}},
      {RangeUnit::Miles, 49, {2500, 5000, 7500, 10000}},
      {RangeUnit::Miles, 66, {2500, 5000, 7500, 10000}},
      {RangeUnit::Kilometres, 24, {10000}},  // 20000 km is the rim itself
      {RangeUnit::Kilometres, 39, {5000, 10000, 15000}},
      {RangeUnit::Kilometres, 66, {5000, 10000, 15000}},
      {RangeUnit::Miles, 8, {10000}},  // a disc too small for more
  };
  for (const RingCase& c : ringCases) {
    std::vector<int> figures;
    for (const MapRing& ring : RangeRingsFor(c.Unit, c.Radius)) figures.push_back(ring.Figure);
    EXPECT_EQ(figures, c.Figures) << "radius " << c.Radius;
  }

  MapModel model = MakeMapModel(Stations[0].Position, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
  AddMapPlace(model, "W6   ", "Los Angeles" + std::string(34, ' '), {34.05, -118.24});
  const MapPlace& place = model.Places.back();
  EXPECT_EQ(place.Prefix, "W6");
  EXPECT_EQ(place.Place, "Los Angeles");
  EXPECT_EQ(place.Beam.Bearing, 262);
  EXPECT_EQ(place.Beam.Range, 1733);
  MapPaths paths = PathsTo(place);
  EXPECT_NEAR(std::hypot(paths.LongFromCentre[1].X, paths.LongFromCentre[1].Y), 1, 1e-12);
  // The long path leaves the centre the other way and comes back on the place's side.
  EXPECT_LT(paths.LongFromCentre[1].X * place.Point.X + paths.LongFromCentre[1].Y * place.Point.Y, 0);
  EXPECT_GT(paths.LongToPlace[0].X * place.Point.X + paths.LongToPlace[0].Y * place.Point.Y, 0);

  // Shorelines are broken where they would jump across the disc.
  for (const MapLine& line : ProjectedShores(model)) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      ASSERT_LE(std::hypot(line[i].X - line[i - 1].X, line[i].Y - line[i - 1].Y), 0.1);
    }
  }
  EXPECT_FALSE(Graticule(model, 30).empty());
}

}  // namespace tarvek
