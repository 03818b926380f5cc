/*
 * Checks the azimuthal map projection three ways: against worked bearings and distances, against
 * the great-circle list, and by turning projected points back into positions. Each test prepares a
 * centre once from a station and then projects places through it. The two helpers read a map point
 * back as a bearing and a distance, so the expectations are in polar form. Distances are fractions
 * of the half circle, so 1 is the rim, where the antipode falls.
 */
#include "model/geo/azimuthal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/geo/great_circle.h"

namespace tarvek {

namespace {

// Chicago as the station file holds it (west positive there).
const GeoPosition Chicago = FromWestLongitude(static_cast<double>(41.93f), static_cast<double>(87.82f));

// Because atan2 takes X first, the angle runs clockwise from the Y axis: (1, 0) gives 90, while
// (-1, 0) gives -90, which becomes 270.
double BearingOf(MapPoint point) {
  double bearing = std::atan2(point.X, point.Y) * 180 / 3.14159265358979323846;
  return bearing < 0 ? bearing + 360 : bearing;
}

double DistanceOf(MapPoint point) { return std::hypot(point.X, point.Y); }

}  // namespace

TEST(Azimuthal, PointsLieAtTheirBearingAndRange) {
  struct Case {
    const char* name;
    GeoPosition centre, place;
    double bearing, distance;  // degrees east of north; a fraction of the rim's distance
  };
  const GeoPosition equator{0, 0};
  const Case cases[] = {
      {"due north", equator, {30, 0}, 0, 30.0 / 180},
      {"due east", equator, {0, 45}, 90, 45.0 / 180},
      {"due south", equator, {-60, 0}, 180, 60.0 / 180},
      {"due west", equator, {0, -10}, 270, 10.0 / 180},
      {"90 degrees of arc away", equator, {0, 90}, 90, 0.5},
      {"the North Pole from the equator", equator, {90, 123}, 0, 0.5},
      {"a degree short of the antipode", equator, {0, 179}, 90, 179.0 / 180},
      {"the antipode, on the rim", equator, {0, 180}, 0, 1},
      {"the antipode of Chicago", Chicago, {-Chicago.Latitude, Chicago.Longitude + 180}, 0, 1},
      // From a pole the directions are the list's: as from a hair's breadth
      // off it on the station's meridian (here 0).
      {"from the South Pole to Sydney", {-90, 0}, {-33.87, 151.21}, 151.21, 56.13 / 180},
      {"from the South Pole to Anchorage", {-90, 0}, {61.2, -149.9}, 210.1, 151.2 / 180},
      {"from the North Pole to Chicago", {90, 0}, Chicago, 180 - Chicago.Longitude, (90 - Chicago.Latitude) / 180},
      {"from the North Pole to Sydney", {90, 0}, {-33.87, 151.21}, 180 - 151.21, 123.87 / 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapPoint point = ProjectAzimuthal(PrepareAzimuthal(c.centre), c.place);
    EXPECT_NEAR(DistanceOf(point), c.distance, 1e-9);
    // The remainder folds the difference into -180 to 180, so a bearing of 359.9999999 still
    // matches an expected 0.
    EXPECT_NEAR(std::remainder(BearingOf(point) - c.bearing, 360.0), 0, 1e-6);
  }
  // The centre must come out as exact zeros, with no rounding residue, so these comparisons have
  // no tolerance.
  MapPoint centre = ProjectAzimuthal(PrepareAzimuthal(Chicago), Chicago);
  EXPECT_EQ(centre.X, 0);
  EXPECT_EQ(centre.Y, 0);
}

// Every place of the list lies where the list's own bearing and range put it:
// within half a degree (the list rounds) and a mile.
TEST(Azimuthal, AgreesWithTheListsBearingAndRange) {
  for (const GeoPosition& station :
       {Chicago, GeoPosition{-33.87, 151.21}, GeoPosition{40.42, -3.7}, GeoPosition{90, 0}}) {
    AzimuthalCentre centre = PrepareAzimuthal(station);
    ListStation list = PrepareListStation(station);
    for (double latitude = -85; latitude <= 85; latitude += 12.5) {
      for (double longitude = -175; longitude < 180; longitude += 17.5) {
        GeoPosition place{latitude, longitude};
        BearingAndRange row = ListBearingAndRange(list, place);
        MapPoint point = ProjectAzimuthal(centre, place);
        // The row's range is whole miles with the fraction dropped, so the projected distance may
        // be almost a mile longer.
        ASSERT_NEAR(DistanceOf(point), DistanceOfMiles(row.Range), DistanceOfMiles(1.0))
            << latitude << " " << longitude;
        // Close to the station or its antipode a small step swings the bearing widely, and the
        // point itself has no direction, so only the distance is compared there.
        if (row.Range > 10 && row.Range < 12430) {
          ASSERT_NEAR(std::remainder(BearingOf(point) - row.Bearing, 360.0), 0, 0.5 + 1e-6)
              << latitude << " " << longitude;
        }
      }
    }
  }
}

TEST(Azimuthal, UnprojectingAPointGivesItsPlace) {
  for (const GeoPosition& station : {Chicago, GeoPosition{-33.87, 151.21}, GeoPosition{-90, 0}, GeoPosition{90, 30}}) {
    AzimuthalCentre centre = PrepareAzimuthal(station);
    // Stopping at 80 degrees keeps the places off the poles, where every longitude is the same
    // place and could not be recovered.
    for (double latitude = -80; latitude <= 80; latitude += 20) {
      for (double longitude = -170; longitude < 180; longitude += 20) {
        GeoPosition place{latitude, longitude};
        std::optional<GeoPosition> back = UnprojectAzimuthal(centre, ProjectAzimuthal(centre, place));
        // This has to be an ASSERT, since the next lines dereference the optional.
        ASSERT_TRUE(back);
        ASSERT_NEAR(back->Latitude, latitude, 1e-7);
        ASSERT_NEAR(std::remainder(back->Longitude - longitude, 360.0), 0, 1e-7);
      }
    }
    // 0.64 + 0.49 is 1.13, so the point lies about 1.06 from the centre, just past the rim.
    EXPECT_FALSE(UnprojectAzimuthal(centre, {0.8, 0.7})) << "outside the disc";
    // Equality is exact, so a pole used as the centre must also keep its own longitude, here 30.
    EXPECT_EQ(UnprojectAzimuthal(centre, {0, 0}), station);
  }
  EXPECT_NEAR(DistanceOfMiles(12441.7), 1.0, 1e-4);
}

}  // namespace tarvek
