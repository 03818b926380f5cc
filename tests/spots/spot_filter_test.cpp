/*
 * Checks the spot filter, a line of words that narrow the spots by bearing sector, band, mode,
 * continent or prefix. ReadSpotFilter turns the text into a SpotFilter or one error line,
 * SpotFilterText writes it back, and SpotPasses holds it against a parsed spot, the answer for its
 * call and the station.
 */
#include "model/spots/spot_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvek {

namespace {

SpotFilter Read(const std::string& text) {
  SpotFilterRead read = ReadSpotFilter(text);
  // An EXPECT, since gtest's fatal ASSERT macros cannot be used in a function that returns a
  // value; after a failure the filter is still handed on.
  EXPECT_TRUE(read.Ok) << text << ": " << read.Error;
  return read.Filter;
}

}  // namespace

TEST(SpotFilter, WordsInAnyOrder) {
  SpotFilter filter = Read("250-290 20m cw eu");
  ASSERT_TRUE(filter.Sector);
  EXPECT_EQ(*filter.Sector, (BearingSector{250, 290, false}));
  EXPECT_EQ(filter.SpotBand, Band::B20m);
  EXPECT_EQ(filter.Mode, SpotMode::CW);
  EXPECT_EQ(filter.Continent, "EU");
  EXPECT_EQ(Read("EU CW 20M 250-290"), filter);

  // A single bearing is widened by 30 degrees to each side, so 270 becomes 240 to 300.
  EXPECT_EQ(*Read("270").Sector, (BearingSector{240, 300, false}));  // the beam's width
  EXPECT_EQ(*Read("L90").Sector, (BearingSector{60, 120, true}));
  EXPECT_EQ(Read("40").SpotBand, Band::B40m);  // a band's number is the band
  // The leading zero makes it a bearing, 10 to 70, where 40 is the band.
  EXPECT_EQ(*Read("040").Sector, (BearingSector{10, 70, false}));
  EXPECT_EQ(Read("ja").Prefix, "JA");
  EXPECT_EQ(Read("  ft8   oc  ").Mode, SpotMode::FT8);
  EXPECT_EQ(Read(""), SpotFilter{});
}

TEST(SpotFilter, WrittenAsItIsRead) {
  for (const char* text : {"240-300 JA 20m CW EU", "L60-120", "010-070", "100", "40m", "OC", "KH6/W0 FT8"}) {
    SpotFilter filter = Read(text);
    // Filters are compared, not texts, because the writer keeps its own order and spelling: "EU 20
    // 250-290" comes back as "250-290 20m EU".
    EXPECT_EQ(Read(SpotFilterText(filter)), filter) << text << " -> " << SpotFilterText(filter);
  }
  EXPECT_EQ(SpotFilterText(Read("EU 20 250-290")), "250-290 20m EU");
  EXPECT_EQ(SpotFilterText({}), "");
}

TEST(SpotFilter, RefusedWithOneLine) {
  for (const char* text : {"360", "250-", "20m 40m", "CW SSB", "EU OC", "JA W6", "270 90", "J?A", "\x1b[2J"}) {
    SpotFilterRead read = ReadSpotFilter(text);
    EXPECT_FALSE(read.Ok) << text;
    EXPECT_FALSE(read.Error.empty()) << text;
    EXPECT_LE(read.Error.size(), 78u);
    for (char c : read.Error) EXPECT_TRUE(c >= ' ' && c <= '~') << text;
  }
}

TEST(SpotFilter, ThePartTwiceIsThePartAnotherIsSaidInLowerCase) {
  SpotFilter twice = Read("20m 20M cw CW eu EU ja JA");
  EXPECT_EQ(SpotFilterText(twice), SpotFilterText(Read("20m CW EU JA")));
  EXPECT_EQ(SpotFilterText(Read("20 20m")), "20m");
  SpotFilterRead two = ReadSpotFilter("20M 40M");
  EXPECT_FALSE(two.Ok);
  // The message names the second band, the one that clashes, as 40m and not as typed.
  EXPECT_EQ(two.Error, "Only one band: 40m");
}

TEST(SpotFilter, EveryPartMustPass) {
  ListStation chicago = PrepareListStation(FromWestLongitude(41.93, 87.82));
  Spot spot;
  ASSERT_EQ(ParseSpotLine("DX de K3LR:     14025.0  W6ABC        CW 599                  1234Z", spot),
            SpotLineKind::Spot);
  SpotAnswer answer;
  answer.HasCountry = true;
  answer.Prefix = "W6";
  answer.Continent = "NA";
  answer.Position = {34.05, -118.24};
  answer.Paths = ComputeBothPaths(chicago, answer.Position);  // 262 degrees
  struct Case {
    const char* Filter;
    bool Passes;
  };
  // The short path bears 262, so the long path bears 82. L79 spans 49 to 109 and passes; L259
  // spans 229 to 289, which holds 262 but not 82, and fails.
  const std::vector<Case> cases = {
      {"", true},
      {"270", true},
      {"255-265", true},
      {"90", false},
      {"L79", true},
      {"L259", false},
      {"20m", true},
      {"40", false},
      {"CW", true},
      {"SSB", false},
      {"NA", true},
      {"EU", false},
      {"W6", true},
      {"W", true},
      {"K6", false},
      {"270 20m CW NA W6", true},
      {"270 20m SSB NA", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SpotPasses(Read(c.Filter), spot, answer, chicago), c.Passes) << c.Filter;

  SpotAnswer none;  // no country: only band, mode and prefix can pass it
  // W6 passes with an empty answer, so the spotted call W6ABC itself can meet the prefix.
  EXPECT_TRUE(SpotPasses(Read("20m CW W6"), spot, none, chicago));
  EXPECT_FALSE(SpotPasses(Read("270"), spot, none, chicago));
  EXPECT_FALSE(SpotPasses(Read("NA"), spot, none, chicago));
}

}  // namespace tarvek
