// What a typed text answers over a few rows, without the console: the
// prefixes that begin with it as they come, a sector's places sorted at the
// end, the one place, a refused bearing, and a callsign without a country
// file. The lookup page and trvbeam both take their answers from here.
#include "model/answer/lookup_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvek {

namespace {

// Rows from a station at 0, 0 to places on the equator and the meridian:
// their bearings are 90 (east), 270 (west), 0 (north) and 180 (south).
struct Fixture {
  ListStation station = PrepareListStation(GeoPosition{0, 0});
  std::vector<BeamEntry> rows;

  void Add(const std::string& prefix, double latitude, double eastLongitude) {
    BeamEntry& row = rows.emplace_back();
    row.Prefix = prefix;
    row.Prefix.resize(PrefixWidth, ' ');
    row.Place = "Place " + prefix;
    row.Position = GeoPosition{latitude, eastLongitude};
    ComputeBeamEntry(row, station);
  }

  Fixture() {
    Add("E10", 0, 10);    // 90 degrees, near
    Add("W10", 0, -10);   // 270
    Add("E40", 0, 40);    // 90, farther
    Add("N10", 10, 0);    // 0
    Add("S10", -10, 0);   // 180
    Add("E100", 0, 100);  // 90, farthest
  }

  LookupEnd Answer(const std::string& typed, std::vector<std::string>* shown = nullptr) const {
    LookupAnswer answer = StartLookupAnswer(ReadLookupQuery(typed), station);
    for (const BeamEntry& row : rows) {
      if (OfferLookupRow(answer, row) && shown) shown->push_back(row.Prefix);
    }
    return FinishLookupAnswer(answer, [] { return std::filesystem::path(); });
  }
};

std::vector<std::string> Prefixes(const std::vector<BeamEntry>& rows) {
  std::vector<std::string> prefixes;
  for (const BeamEntry& row : rows) prefixes.push_back(row.Prefix);
  return prefixes;
}

}  // namespace

TEST(LookupAnswer, PrefixesAsTheyComeAndTheOnePlace) {
  Fixture f;
  std::vector<std::string> shown;
  LookupEnd end = f.Answer("e", &shown);
  EXPECT_EQ(shown, (std::vector<std::string>{"E10  ", "E40  ", "E100 "}));
  EXPECT_FALSE(end.Place.has_value()) << "three places are no one place";
  EXPECT_FALSE(end.Callsign.has_value());

  shown.clear();
  end = f.Answer("N1", &shown);
  EXPECT_EQ(shown, (std::vector<std::string>{"N10  "}));
  ASSERT_TRUE(end.Place.has_value());
  EXPECT_EQ(end.Place->Place, "Place N10");
}

TEST(LookupAnswer, SectorsByBearingThenByRangeAlongThePathAsked) {
  Fixture f;
  struct Case {
    const char* typed;
    const char* heading;
    std::vector<std::string> prefixes;
  };
  const Case cases[] = {
      // The short path: nearer first at one bearing.
      {"90", "Bearings 60 to 120 degrees: 3 prefixes", {"E10  ", "E40  ", "E100 "}},
      // Clockwise from 350, across north.
      {"350-100", "Bearings 350 to 100 degrees: 4 prefixes", {"N10  ", "E10  ", "E40  ", "E100 "}},
      // The long path of 270 is the short path of 90: nearer by the long
      // path, farther by the short, first.
      {"L270", "Long path bearings 240 to 300 degrees: 3 prefixes", {"E100 ", "E40  ", "E10  "}},
      {"100-170", "Bearings 100 to 170 degrees: no prefixes", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> shown;
    LookupEnd end = f.Answer(c.typed, &shown);
    EXPECT_TRUE(shown.empty()) << "a sector's places come at the end";
    EXPECT_EQ(end.SectorHeading, c.heading);
    EXPECT_EQ(Prefixes(end.SectorRows), c.prefixes);
    EXPECT_FALSE(end.Callsign.has_value()) << "a sector is never a callsign";
  }
  LookupEnd one = f.Answer("180");
  EXPECT_EQ(one.SectorHeading, "Bearings 150 to 210 degrees: 1 prefix");
  ASSERT_TRUE(one.Place.has_value());
  EXPECT_EQ(one.Place->Place, "Place S10");
}

TEST(LookupAnswer, RefusedBearingsAnswerNothingAndCallsignsAskTheCountryFile) {
  Fixture f;
  for (const char* typed : {"360", "250 - 290", "+90"}) {
    LookupEnd end = f.Answer(typed);
    EXPECT_TRUE(end.SectorRows.empty() && !end.Callsign && !end.Place) << typed;
  }
  // No stored prefix begins with DJ1ABC: it is a callsign, and without a
  // country file the answer says so.
  LookupEnd call = f.Answer("dj1abc");
  ASSERT_TRUE(call.Callsign.has_value());
  EXPECT_FALSE(call.Callsign->HasRow);
  EXPECT_NE(call.Callsign->Line.find("country file"), std::string::npos) << call.Callsign->Line;
  EXPECT_FALSE(call.Place.has_value());
}

}  // namespace tarvek
