// The zone at a position, from the built ZONES.DAT, against what the npm
// package geo-tz itself answers: named places on both sides of borders, on
// either side of the date line, at sea and at the poles, and a sample drawn
// over the globe of places at least 10 km from any boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/time_zone/zone_lookup.h"
#include "tests/support/run_command.h"
#include "tests/time_zone/zone_fixture.h"

namespace tarvek {

namespace {

TEST(ZoneLookup, NamedPlacesHaveAZoneTheNpmPackageAnswers) {
  std::vector<ZonePlace> places = ReadZonePlaces();
  ASSERT_GE(places.size(), 30u);
  for (const ZonePlace& place : places) {
    std::string zone(ZoneAt(BuiltZoneGrid(), place.Position));
    EXPECT_NE(std::find(place.Zones.begin(), place.Zones.end(), zone), place.Zones.end())
        << place.Name << ": " << zone << ", geo-tz " << place.Zones.front();
  }
}

// Where node finds geo-tz (NODE_PATH, as the refresh scripts take it), the
// package is asked again: the fixture still says what it answers.
TEST(ZoneLookup, TheNpmPackageStillAnswersAsTheFixtureSays) {
  const std::string script =
      "let find; try { find = require('geo-tz/all').find; } catch (e) { process.exit(77); }\n"
      "const lines = require('fs').readFileSync(process.argv[1], 'utf8').trim().split('\\n').slice(1);\n"
      "for (const line of lines) {\n"
      "  const [lat, lon] = line.slice(line.indexOf('\"', 1) + 2).split(',').map(Number);\n"
      "  console.log(find(lat, lon).join('|'));\n"
      "}\n";
  int status = -1;
  std::string answered =
      RunCommand({"node", "-e", script, TARVEK_ZONE_FIXTURES "/zone_places.csv"}, CommandOutput::OutOnly, &status);
  if (status != 0) GTEST_SKIP() << "node with geo-tz is not here";
  std::string expected;
  for (const ZonePlace& place : ReadZonePlaces()) {
    for (std::size_t i = 0; i < place.Zones.size(); ++i) expected += (i ? "|" : "") + place.Zones[i];
    expected += "\n";
  }
  EXPECT_EQ(answered, expected);
}

TEST(ZoneLookup, EveryPlaceTenKilometresFromABoundaryIsInItsZone) {
  std::vector<ZoneSample> samples = ReadZoneSample();
  ASSERT_GE(samples.size(), 3000u);
  int wrong = 0;
  for (const ZoneSample& sample : samples) {
    std::string_view zone = ZoneAt(BuiltZoneGrid(), sample.Position);
    if (zone != sample.Zone && ++wrong <= 10) {
      ADD_FAILURE() << sample.Position.Latitude << " " << sample.Position.Longitude << ": " << zone << ", geo-tz "
                    << sample.Zone;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ZoneLookup, BothSidesOfABorderAFewKilometresApart) {
  // Badajoz and Elvas are 17 km apart with the border between them; the
  // Hopi Reservation keeps Arizona's time inside the Navajo Nation's.
  struct Case {
    GeoPosition Place;
    const char* Zone;
  } cases[] = {
      {{38.879, -6.970}, "Europe/Madrid"},     {{38.881, -7.163}, "Europe/Lisbon"},
      {{36.135, -111.240}, "America/Denver"},  {{35.872, -110.622}, "America/Phoenix"},
      {{39.395, -101.052}, "America/Chicago"}, {{39.306, -102.269}, "America/Denver"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZoneAt(BuiltZoneGrid(), c.Place), c.Zone) << c.Place.Latitude;
}

TEST(ZoneLookup, TheSeaHasItsNauticalZoneByLongitude) {
  struct Case {
    double Longitude;
    const char* Zone;
  } cases[] = {
      {0, "Etc/GMT"},         {7.4999, "Etc/GMT"}, {7.5, "Etc/GMT-1"},    {-7.5, "Etc/GMT"},   {-7.5001, "Etc/GMT+1"},
      {135, "Etc/GMT-9"},     {-75, "Etc/GMT+5"},  {172.5, "Etc/GMT-12"}, {180, "Etc/GMT-12"}, {-180, "Etc/GMT+12"},
      {-172.6, "Etc/GMT+12"}, {530, "Etc/GMT-11"}, {-200, "Etc/GMT-11"},
  };
  for (const Case& c : cases) EXPECT_EQ(NauticalZone(c.Longitude), c.Zone) << c.Longitude;
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {30, -40}), "Etc/GMT+3");
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {-30, 80}), "Etc/GMT-5");
}

TEST(ZoneLookup, PolesAndTheEdgesOfTheGrid) {
  // The North Pole is open sea: its zone is the longitude's nautical one.
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {90, 0}), "Etc/GMT");
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {90, 179.99}), "Etc/GMT-12");
  // The South Pole's station keeps New Zealand's time.
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {-90, 0}), "Antarctica/McMurdo");
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {-90, 180}), "Antarctica/McMurdo");
  // A longitude beyond 180 is no position on the globe, and has no zone.
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {35.682, 139.692 - 360}), "");
  EXPECT_EQ(ZoneAt(BuiltZoneGrid(), {35.682, 180.5}), "");
}

TEST(ZoneLookup, NoZoneForAPositionThatIsNoPlace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (GeoPosition p :
       {GeoPosition{nan, 0}, GeoPosition{0, nan}, GeoPosition{90.5, 0}, GeoPosition{-91, 0}, GeoPosition{0, inf}}) {
    EXPECT_EQ(ZoneAt(BuiltZoneGrid(), p), "") << p.Latitude << " " << p.Longitude;
  }
}

TEST(ZoneLookup, TheFileIsFoundInTheCurrentDirectoryFirstAndRefusedWhenItIsNone) {
  std::string error;
  EXPECT_FALSE(LoadZoneGrid("/nonexistent/ZONES.DAT", error));
  EXPECT_EQ(error, "it is missing");
  EXPECT_FALSE(LoadZoneGrid("/", error));
  EXPECT_EQ(error, "it is a directory");
  EXPECT_FALSE(LoadZoneGrid(TARVEK_ZONE_FIXTURES "/zone_places.csv", error));
  EXPECT_EQ(error, "it is no zone file");
  EXPECT_EQ(FindZoneFile("/nonexistent"), "ZONES.DAT");
}

}  // namespace

}  // namespace tarvek
