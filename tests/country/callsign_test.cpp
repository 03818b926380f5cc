#include "model/country/callsign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/country/country_file.h"
#include "model/country/country_file_path.h"

namespace tarvek {

namespace {

const CountryTable& DebianTable() {
  static const CountryFileLoad load = LoadCountryFile(PackagedCountryFile);
  return load.Table;
}

struct CallCase {
  const char* Typed;
  CallResolution How;
  const char* Matched;  // the entry as in the file, "" when no country
  const char* Entity;   // the entity name as in the file, "" when no country
};

}  // namespace

// Each expectation was looked up in the Debian file (hamradio-files 20230502):
// the entry named in Matched is listed under the entity named.
TEST(Callsign, ResolvesCallsByTheDebianCountryFile) {
  const CountryTable& table = DebianTable();
  ASSERT_FALSE(table.Entities.empty()) << PackagedCountryFile << " is needed (package hamradio-files)";
  using enum CallResolution;
  const std::vector<CallCase> cases = {
      {"DJ1ABC", LongestPrefix, "DJ", "Fed. Rep. of Germany"},
      {"dj1abc", LongestPrefix, "DJ", "Fed. Rep. of Germany"},  // small letters
      {"  DJ1ABC \t", LongestPrefix, "DJ", "Fed. Rep. of Germany"},
      {"QQ1ABC", NoMatch, "", ""},   // no prefix begins with Q
      {"DL1 ABC", NoMatch, "", ""},  // not a callsign
      {"", NoMatch, "", ""},
      // Exact calls win over every prefix.
      {"3Y0C", ExactCall, "=3Y0C", "Bouvet"},
      {"3Y0X", ExactCall, "=3Y0X", "Peter 1 Island"},
      {"3Y0Z", LongestPrefix, "3Y", "Antarctica"},  // the prefix 3Y is Antarctica's
      {"KG4AC", ExactCall, "=KG4AC", "Guantanamo Bay"},
      {"KG4DFX", ExactCall, "=KG4DFX", "United States of America"},  // not the KG4 prefix
      {"W1AW/KG4", ExactCall, "=W1AW/KG4", "Guantanamo Bay"},
      {"N2NL/MM", ExactCall, "=N2NL/MM", "United States of America"},  // listed, so not at sea
      {"lu8aeu/mm", ExactCall, "=LU8AEU/MM", "Argentina"},
      // Listed twice: under Vienna Intl Ctr (non-DXCC) and Austria; under
      // Shetland Islands (non-DXCC) and Scotland.
      {"4U1A", ExactCall, "=4U1A", "Vienna Intl Ctr"},
      {"G0FBJ", ExactCall, "=G0FBJ", "Shetland Islands"},
      {"IT9ABC", LongestPrefix, "IT9", "Sicily"},
      {"VER20230502", LongestPrefix, "VE", "Canada"},  // the version is no station
      // Suffixes that say how, not where.
      {"W1AW/P", LongestPrefix, "W", "United States of America"},
      {"DL1ABC/M", LongestPrefix, "DL", "Fed. Rep. of Germany"},  // M is England only in front
      {"DL1ABC/QRP", LongestPrefix, "DL", "Fed. Rep. of Germany"},
      {"K1ABC/R", LongestPrefix, "K", "United States of America"},   // rover, not Russia
      {"DL1ABC/YOTA", LongestPrefix, "DL", "Fed. Rep. of Germany"},  // no location: the home call
      {"3Y0X/P", ExactCall, "=3Y0X", "Peter 1 Island"},
      {"W1AW/KG4/P", ExactCall, "=W1AW/KG4", "Guantanamo Bay"},
      {"DL1ABC/MM", MaritimeMobile, "", ""},
      {"DL1ABC/P/MM2", MaritimeMobile, "", ""},
      {"DL1ABC/AM", AeronauticalMobile, "", ""},
      // The part that is a location prefix decides.
      {"OE/OK1ABC", LocationPrefix, "OE", "Austria"},
      {"KH6XX/W0", LocationPrefix, "W0", "United States of America"},
      {"VE1ABC/VP9", LocationPrefix, "VP9", "Bermuda"},
      {"M/DL1ABC", LocationPrefix, "M", "England"},
      {"F/DL1ABC/P", LocationPrefix, "F", "France"},
      {"DL1ABC/OE2", LocationPrefix, "OE", "Austria"},
      // A call area digit.
      {"W1AW/6", CallAreaDigit, "W6", "United States of America"},
      {"9M2AB/6", CallAreaDigit, "9M6", "East Malaysia"},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    CallsignResult result = ResolveCallsign(table, c.Typed);
    EXPECT_EQ(result.How, c.How);
    EXPECT_EQ(result.Found, *c.Entity != '\0');
    EXPECT_EQ(result.Matched, c.Matched);
    EXPECT_EQ(result.EntityName, c.Entity);
  }
}

// Text longer than a callsign can be is none, whatever it begins with.
TEST(Callsign, TextLongerThanTwentyCharactersIsNoCallsign) {
  const CountryTable& table = DebianTable();
  ASSERT_FALSE(table.Entities.empty());
  struct LengthCase {
    std::string Typed;
    bool Found;
  };
  const std::vector<LengthCase> cases = {
      {"K" + std::string(254, 'A'), false}, {"KH6ABCDEFGHIJKLMNOPQR", false},  // 21 characters
      {"KH6ABCDEFGHIJKLMNOPQ", true},                                          // 20
      {"  KH6ABCDEFGHIJKLMNOPQ  ", true},                                      // the blanks around do not count
      {"VP2E/KH6ABC/QRP/P/LH", true},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    CallsignResult result = ResolveCallsign(table, c.Typed);
    EXPECT_EQ(result.Found, c.Found);
    if (!c.Found) {
      EXPECT_EQ(result.How, CallResolution::NoMatch);
    }
  }
}

// The values that come with a result: the entity's, or the entry's own
// overrides ("W6(3)[6]", "W0(4)[7]"), and the non-DXCC mark.
TEST(Callsign, ResultsCarryTheEntityValuesWithTheEntrysOverrides) {
  const CountryTable& table = DebianTable();
  ASSERT_FALSE(table.Entities.empty());
  CallsignResult germany = ResolveCallsign(table, "dj1abc");
  EXPECT_EQ(germany.Call, "DJ1ABC");
  EXPECT_DOUBLE_EQ(germany.Latitude, 51.00);
  EXPECT_DOUBLE_EQ(germany.Longitude, -10.00);
  EXPECT_EQ(germany.CqZone, 14);
  EXPECT_EQ(germany.ItuZone, 28);
  EXPECT_EQ(germany.Continent, "EU");
  EXPECT_EQ(germany.PrimaryPrefix, "DL");
  EXPECT_TRUE(germany.Dxcc);

  CallsignResult moved = ResolveCallsign(table, "W1AW/6");
  EXPECT_EQ(moved.Searched, "W6AW");
  EXPECT_EQ(moved.CqZone, 3);
  EXPECT_EQ(moved.ItuZone, 6);
  EXPECT_EQ(ResolveCallsign(table, "W1AW").CqZone, 5);

  CallsignResult location = ResolveCallsign(table, "KH6XX/W0");
  EXPECT_EQ(location.CqZone, 4);
  EXPECT_DOUBLE_EQ(location.Latitude, 37.60);
  EXPECT_DOUBLE_EQ(location.Longitude, 91.87);

  EXPECT_EQ(table.Entities[static_cast<std::size_t>(moved.Entity)].Name, "United States of America");
  EXPECT_FALSE(moved.OwnPosition);

  EXPECT_FALSE(ResolveCallsign(table, "4U1A").Dxcc);
  EXPECT_EQ(ResolveCallsign(table, "4U1A").PrimaryPrefix, "4U1V");
}

// The Debian file has no <lat/lon>, {cont} or ~tz~ overrides; a small file does.
TEST(Callsign, PositionOverridesOfAnEntryAreUsed) {
  CountryFileLoad load = ParseCountryFile(
      "Fed. Rep. of Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n"
      "    DL,DL9<53.5/-9.5>,=DL0XYZ<54.18/-7.89>{AS}~-2.5~(15)[29];\n"
      "Austria: 15: 28: EU: 47.33: -13.33: -1.0: OE:\n"
      "    OE,OE9<47.25/-9.75>;\n");
  ASSERT_TRUE(load.Ok);
  struct PositionCase {
    const char* Typed;
    double Latitude;
    double Longitude;
  };
  const std::vector<PositionCase> cases = {
      {"DL0XYZ", 54.18, -7.89},                                 // the exact call's own position
      {"DL0XYZ/P", 54.18, -7.89},   {"DL1ABC", 51.00, -10.00},  // the entity's
      {"DL9ABC", 53.5, -9.5},                                   // a prefix's own position
      {"DL1ABC/OE9", 47.25, -9.75},                             // the location prefix's
      {"OE/DL0XYZ", 47.33, -13.33},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    CallsignResult result = ResolveCallsign(load.Table, c.Typed);
    ASSERT_TRUE(result.Found);
    EXPECT_DOUBLE_EQ(result.Latitude, c.Latitude);
    EXPECT_DOUBLE_EQ(result.Longitude, c.Longitude);
  }
  EXPECT_TRUE(ResolveCallsign(load.Table, "DL0XYZ").OwnPosition);
  EXPECT_TRUE(ResolveCallsign(load.Table, "DL9ABC").OwnPosition);
  EXPECT_FALSE(ResolveCallsign(load.Table, "DL1ABC").OwnPosition);
  CallsignResult exact = ResolveCallsign(load.Table, "DL0XYZ");
  EXPECT_EQ(exact.Continent, "AS");
  EXPECT_DOUBLE_EQ(exact.UtcOffset, -2.5);
  EXPECT_EQ(exact.CqZone, 15);
  EXPECT_EQ(exact.ItuZone, 29);
  EXPECT_DOUBLE_EQ(ResolveCallsign(load.Table, "DL1ABC").UtcOffset, -1.0);
}

// Slash forms on a small file where each rule has one clear answer.
TEST(Callsign, SlashFormRules) {
  CountryFileLoad load = ParseCountryFile(
      "Aland: 1: 1: EU: 1: 1: 0: AA:\n AA,=AA1X;\n"
      "Bland: 2: 2: EU: 2: 2: 0: BB:\n BB,BB6,BBB;\n"
      "Cland: 3: 3: EU: 3: 3: 0: CC:\n CC;\n");
  ASSERT_TRUE(load.Ok);
  using enum CallResolution;
  const std::vector<CallCase> cases = {
      {"BB/CC", LocationPrefix, "BB", "Bland"},      // equally short: the first
      {"BBB1X/CC", LocationPrefix, "CC", "Cland"},   // the shorter location part
      {"CC1X/BBB", LocationPrefix, "BBB", "Bland"},  // a listed prefix, shorter than the call
      {"AA1X/CC2", LocationPrefix, "CC", "Cland"},   // a prefix with an area digit
      {"AA1X/CC2X", ExactCall, "=AA1X", "Aland"},    // CC2X is a call, not a location
      {"AA1X//P/", ExactCall, "=AA1X", "Aland"},     // empty parts are dropped
      {"/AA2Y", LongestPrefix, "AA", "Aland"},
      {"BB1A/6", CallAreaDigit, "BB6", "Bland"},
      {"BB1X/6", CallAreaDigit, "BB6", "Bland"},
      {"BB1A/7", CallAreaDigit, "BB", "Bland"},  // the moved call by prefix
      {"AA1X/6", ExactCall, "=AA1X", "Aland"},   // a listed call stays where it is listed
      {"BBX/6", LongestPrefix, "BB", "Bland"},   // no area digit to replace
      {"MM/AA1X", ExactCall, "=AA1X", "Aland"},  // MM in front is no suffix
      {"AA2Y/MM3", MaritimeMobile, "", ""},
      {"AA2Y/CC/MM", MaritimeMobile, "", ""},
      {"XX1ABC/P", NoMatch, "", ""},
      {"XX1ABC/YY", NoMatch, "", ""},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    CallsignResult result = ResolveCallsign(load.Table, c.Typed);
    EXPECT_EQ(result.How, c.How);
    EXPECT_EQ(result.Matched, c.Matched);
    EXPECT_EQ(result.EntityName, c.Entity);
  }
}

// Where a call says it is, for the stored row of its country: one call
// without slashes, also for calls the file lists whole with a slash.
TEST(Callsign, LocatedIsOneCallOfWhereTheStationIs) {
  CountryFileLoad load = ParseCountryFile(
      "Aland: 1: 1: EU: 1: 1: 0: AA:\n AA,=AA1X,=AA1X/BB2,=AA1Y/3,=AA1Z/CC2,=AA1W/MM;\n"
      "Bland: 2: 2: EU: 2: 2: 0: BB:\n BB,BB6,=CC1X/BB,=CC1XY/BB2X;\n"
      "Cland: 3: 3: EU: 3: 3: 0: CC:\n CC;\n");
  ASSERT_TRUE(load.Ok);
  struct LocatedCase {
    const char* Typed;
    const char* Located;
  };
  const std::vector<LocatedCase> cases = {
      {"AA2Y", "AA2Y"},       {"AA2Y/P", "AA2Y"}, {"CC1X/BB6", "BB6"},  // the location part
      {"BB1A/6", "BB6A"},                                               // the moved call area
      {"AA1X/6", "AA6X"},                                               // listed without the digit: still moved
      {"CC1X/BB", "BB"},                                                // listed whole: its location part
      {"AA1X/BB2/P", "AA1X"},                                           // listed whole, BB2 of another entity
      {"AA1Y/3", "AA3Y"},                                               // listed whole with a call area digit
      {"AA1Z/CC2", "AA1Z"},                                             // listed in Aland, CC2 is Cland's
      {"CC1XY/BB2X", "BB2X"},                  // listed in Bland: its part of Bland, not the longer home call
      {"AA1W/MM", ""},                         // listed, but at sea
      {"AA2Y/MM", ""},        {"XX1ABC", ""},  // no country
  };
  for (const LocatedCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(ResolveCallsign(load.Table, c.Typed).Located, c.Located);
  }
}

}  // namespace tarvek
