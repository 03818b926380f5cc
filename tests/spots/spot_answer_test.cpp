#include "model/spots/spot_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/country/country_file.h"
#include "model/records/prefix_file.h"
#include "model/records/record_fields.h"

namespace tarvek {

namespace {

// A small country file and QTH.DAT rows where every answer is clear.
constexpr const char* Countries =
    "United States: 05: 08: NA: 37.53: 91.67: 5.0: K:\n    AA,K,N,W;\n"
    "Hawaii: 31: 61: OC: 21.12: 157.48: 10.0: KH6:\n    KH6,KH7;\n"
    "Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\n    JA,JE,JH;\n"
    "Fed. Rep. of Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n    DL,DJ;\n"
    "South Africa: 38: 57: AF: -29.07: -22.63: -2.0: ZS:\n    ZS;\n";

BeamEntry Row(const std::string& prefix, const std::string& place, double latitude, double eastLongitude) {
  BeamEntry entry;
  entry.Prefix = FitField(prefix, PrefixWidth);
  entry.Place = FitField(place, PlaceWidth);
  entry.Position = {latitude, eastLongitude};
  return entry;
}

SpotAnswerer Answerer(RangeUnit unit = RangeUnit::Miles) {
  std::vector<BeamEntry> rows = {
      Row("W1", "Boston, Massachusetts", 42.36, -71.06),
      Row("W6", "Los Angeles, California", 34.05, -118.24),
      Row("W0", "Minneapolis, Minnesota", 44.98, -93.27),
      Row("KH6", "Honolulu, Hawaii", 21.31, -157.86),
      Row("JA1", "Tokyo", 35.68, 139.69),
      Row("DL", "Germany", 51.0, 10.0),
  };
  CountryFileLoad load = ParseCountryFile(Countries);
  EXPECT_TRUE(load.Ok);
  return PrepareSpotAnswerer(std::move(load), PrepareListStation(FromWestLongitude(41.93, 87.82)), rows, unit);
}

}  // namespace

// The spotted call answered as "Choose a prefix" answers a callsign: the
// stored row of its country by prefix or call area, the slash forms, and a
// call with no country keeping its row.
TEST(SpotAnswer, StoredRowOfTheCallsCountry) {
  SpotAnswerer answerer = Answerer();
  struct Case {
    const char* Call;
    const char* Place;
    const char* Continent;
  };
  const std::vector<Case> cases = {
      {"W6ABC", "Los Angeles, California", "NA"},  // the stored call area, not the centre of the country
      {"K6XYZ", "Los Angeles, California", "NA"},  // K is the same call area 6
      {"AA1AB", "Boston, Massachusetts", "NA"},
      {"KH6XX/W0", "Minneapolis, Minnesota", "NA"},  // where the call says it is
      {"KH6XX", "Honolulu, Hawaii", "OC"},
      {"DL1ABC/P", "Germany", "EU"},             // /P, /M and /QRP are left out
      {"DJ1ABC", "Fed. Rep. of Germany", "EU"},  // no stored row begins with it: the country file's name
      {"JH1ABC/QRP", "Tokyo", "AS"},
      {"W1AW/M", "Boston, Massachusetts", "NA"},
      {"ZS6ABC", "South Africa", "AF"},  // no stored row: the country file's own
  };
  for (const Case& c : cases) {
    SpotAnswer answer = AnswerSpotCall(answerer, c.Call);
    ASSERT_TRUE(answer.HasCountry) << c.Call << ": " << answer.Line;
    EXPECT_EQ(answer.Place, c.Place) << c.Call;
    EXPECT_EQ(answer.Continent, c.Continent) << c.Call;
    EXPECT_FALSE(answer.Line.empty()) << c.Call;
  }
  SpotAnswer losAngeles = AnswerSpotCall(answerer, "W6ABC");
  EXPECT_EQ(losAngeles.Line, "QTH.DAT prefix W6");
  EXPECT_EQ(losAngeles.Country, "United States");
  EXPECT_EQ(losAngeles.Paths.Kind, PathKind::Directions);
  EXPECT_EQ(losAngeles.Range, losAngeles.Paths.ShortMiles);
  EXPECT_EQ(losAngeles.Paths.LongBearing, (losAngeles.Paths.ShortBearing + 180) % 360);
  EXPECT_NEAR(losAngeles.Range, 1745, 25);  // Chicago to Los Angeles
  EXPECT_NEAR(losAngeles.Paths.ShortBearing, 263, 3);
}

TEST(SpotAnswer, ACallWithoutACountryIsSaidSo) {
  SpotAnswerer answerer = Answerer();
  SpotAnswer atSea = AnswerSpotCall(answerer, "ZS1XX/MM");
  EXPECT_FALSE(atSea.HasCountry);
  EXPECT_NE(atSea.Line.find("maritime mobile, no country"), std::string::npos) << atSea.Line;
  SpotAnswer unknown = AnswerSpotCall(answerer, "Q1ABC");
  EXPECT_FALSE(unknown.HasCountry);
  EXPECT_NE(unknown.Line.find("no country found"), std::string::npos) << unknown.Line;

  SpotAnswerer none = PrepareSpotAnswerer(CountryFileLoad{}, PrepareListStation({41.93, -87.82}), {}, RangeUnit::Miles);
  SpotAnswer noFile = AnswerSpotCall(none, "W6ABC");
  EXPECT_FALSE(noFile.HasCountry);
  EXPECT_EQ(noFile.Line, "No country file (CTY.DAT) was found.");
}

TEST(SpotAnswer, RangesInTheRunsUnit) {
  SpotAnswer miles = AnswerSpotCall(Answerer(RangeUnit::Miles), "JA1ABC");
  SpotAnswer km = AnswerSpotCall(Answerer(RangeUnit::Kilometres), "JA1ABC");
  EXPECT_EQ(miles.Range, miles.Paths.ShortMiles);
  EXPECT_EQ(miles.LongRange, miles.Paths.LongMiles);
  EXPECT_EQ(km.Range, miles.Paths.ShortKilometres);
  EXPECT_EQ(km.LongRange, miles.Paths.LongKilometres);
}

}  // namespace tarvek
