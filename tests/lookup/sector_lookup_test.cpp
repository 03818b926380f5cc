// "Choose a prefix" given a bearing or a sector: the places whose bearing
// lies there, by bearing clockwise from the sector's start and then by
// range, in the lookup's own pages headed by the count; refusals; one place
// in full; none.
#include <gtest/gtest.h>

#include <map>

#include "model/geo/azimuthal.h"
#include "model/typed/bearing_text.h"
#include "screens/lookup/prefix_lookup.h"
#include "tests/support/beam_output_test.h"

namespace tarvek {

namespace {

// A place at a bearing and a distance (a fraction of half the globe) from
// the Chicago station, as a QTH.DAT row named by its bearing: "B270".
PrefixRecord PlaceAt(int bearing, double distance, const std::string& prefix) {
  AzimuthalCentre centre = PrepareAzimuthal(FromWestLongitude(ChicagoStation().Latitude, ChicagoStation().Longitude));
  GeoPosition place = *UnprojectAzimuthal(centre, PointAt(bearing, distance));
  return {prefix, "Place at " + std::to_string(bearing), place.Latitude, WestLongitude(place)};
}

class SectorLookupRun : public BeamOutputTest {
 protected:
  void SetUp() override {
    BeamOutputTest::SetUp();
    // File order is not bearing order; two places stand at 270, the farther
    // one first; the station itself and its antipode are rows too.
    std::vector<PrefixRecord> records;
    for (int bearing : {90, 5, 270, 355, 0, 20, 30, 31, 180, 239, 240, 300, 301, 330, 350}) {
      records.push_back(PlaceAt(bearing, bearing == 270 ? 0.4 : 0.2, "B" + std::to_string(bearing)));
    }
    records.push_back(PlaceAt(270, 0.1, "N270"));
    records.push_back({"HOME", "The station itself", ChicagoStation().Latitude, ChicagoStation().Longitude});
    records.push_back({"ANTI", "The antipode", -ChicagoStation().Latitude, ChicagoStation().Longitude - 180});
    records.push_back({"4X", "Israel", 31.77, -35.21});
    WritePrefixes(records);
    for (std::size_t i = 0; i < records.size(); ++i) index_[TrimTrailingBlanks(records[i].Prefix)] = i;
    // The fixture's bearings are the list's own.
    for (const PrefixRecord& record : records) {
      if (record.Prefix[0] == 'B') {
        ASSERT_EQ(Expected(record).Bearing, std::stoi(record.Prefix.substr(1)));
      }
    }
  }

  // Runs the lookup with the lines typed at the prompt (each ended by
  // Enter), then keys for the pages' prompts; answers each page at its prompt.
  std::vector<ScreenGrid> Run(const std::vector<std::string>& lines, std::size_t pages) {
    for (const std::string& line : lines) Type(line + "\r");
    for (std::size_t i = 0; i < pages; ++i) Press({"x"});
    backend->Frames.clear();
    BeamList(BeamChoice::PrefixLookup, RangeUnit::Miles);
    EXPECT_TRUE(backend->Script.empty()) << "the run waited for fewer keys";
    return PromptFrames(25);
  }

  // The page holds the count on row 2, the heading rows, these prefixes'
  // rows from row 5 and, unless it shows one place in full, blanks below.
  // A long-path sector's rows give the long path's bearing and miles.
  void ExpectPage(const ScreenGrid& page, const std::string& count, const std::vector<std::string>& prefixes) {
    const bool longPath = count.starts_with("Long path");
    EXPECT_EQ(RowText(page, 2), PadRow("  " + count));
    EXPECT_EQ(RowText(page, 3).substr(2, 6), "Prefix");
    EXPECT_EQ(RowText(page, 4), std::string(80, '-'));
    int row = 5;
    for (const std::string& prefix : prefixes) ExpectScreenRow(page, row++, records_[index_.at(prefix)], longPath);
    for (; row <= 24; ++row) {
      if (prefixes.size() == 1 && IsPlaceDetailRow(RowText(page, row))) continue;
      EXPECT_EQ(RowText(page, row), std::string(80, ' ')) << "row " << row;
    }
  }

  static std::string PadRow(std::string text) {
    text.resize(80, ' ');
    return text;
  }

  std::map<std::string, std::size_t> index_;
};

}  // namespace

TEST_F(SectorLookupRun, SectorsRoundTheCircleSortedClockwiseThenByRange) {
  struct Case {
    const char* typed;
    const char* count;
    std::vector<std::string> prefixes;
  };
  const Case cases[] = {
      // The beam's width round 270, the nearer place at 270 first.
      {"270", "Bearings 240 to 300 degrees: 4 prefixes", {"B240", "N270", "B270", "B300"}},
      // Round north, both sides of it, clockwise from 330; the antipode by
      // its row's bearing, 0, after the nearer place there.
      {"00", "Bearings 330 to 30 degrees: 8 prefixes", {"B330", "B350", "B355", "B0", "ANTI", "B5", "B20", "B30"}},
      {"350-10", "Bearings 350 to 10 degrees: 5 prefixes", {"B350", "B355", "B0", "ANTI", "B5"}},
      {"10-350",
       "Bearings 10 to 350 degrees: 14 prefixes",
       {"B20", "B30", "B31", "4X", "B90", "B180", "B239", "B240", "N270", "B270", "B300", "B301", "B330", "B350"}},
      {"45", "Bearings 15 to 75 degrees: 4 prefixes", {"B20", "B30", "B31", "4X"}},
      // The long path of 90 is the short path of 270; at one bearing the
      // nearer by the long path first, the farther by the short.
      {"L90", "Long path bearings 60 to 120 degrees: 4 prefixes", {"B240", "B270", "N270", "B300"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_EQ(Expected(records_[index_.at("4X")]).Bearing, 45) << "Israel from Chicago";
    std::vector<ScreenGrid> pages = Run({c.typed}, 1);
    ASSERT_EQ(pages.size(), 1u);
    ExpectPage(pages[0], c.count, c.prefixes);
  }
}

TEST_F(SectorLookupRun, OnePlaceIsShownInFullAndNoneIsSaid) {
  // 90-90 is the one bearing: B90 alone, in full below its row.
  std::vector<ScreenGrid> pages = Run({"90-90"}, 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RowText(pages[0], 2).substr(0, 38), "  Bearings 90 to 90 degrees: 1 prefix ");
  ExpectScreenRow(pages[0], 5, records_[index_.at("B90")]);
  EXPECT_EQ(RowText(pages[0], 7).substr(0, 24), "  Short path  90 degrees");
  EXPECT_EQ(RowText(pages[0], 8).substr(0, 24), "  Long path  270 degrees");

  // Nothing lies between 100 and 170: the page says so and the prompt returns.
  pages = Run({"100-170"}, 1);
  ASSERT_EQ(pages.size(), 1u);
  ExpectPage(pages[0], "Bearings 100 to 170 degrees: no prefixes", {});
}

// What is meant as a bearing but is none is refused under the window, and the
// prompt asks again; it is never looked up as a callsign. One digit, and L
// alone, still begin a prefix.
TEST_F(SectorLookupRun, WhatCannotBeABearingIsRefusedAndAskedAgain) {
  for (const char* refused : {"360", "400", "250-", "-20", "250-290-300", "L-20"}) {
    SCOPED_TRACE(refused);
    std::vector<ScreenGrid> pages = Run({refused, "270"}, 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RowText(pages[0], 2).substr(0, 30), "  Bearings 240 to 300 degrees:");
    // The window as it asked again, the refusal under it, the typed text gone.
    auto again = std::find_if(backend->Frames.begin(), backend->Frames.end(), [](const ScreenGrid& frame) {
      return RowText(frame, 13).find(BearingTextHelp) != std::string::npos;
    });
    ASSERT_NE(again, backend->Frames.end());
    EXPECT_EQ(RowText(*again, 10).substr(37, 12), std::string(12, ' '));
    EXPECT_EQ(RowText(*again, 8).substr(24, 34), "Enter a prefix, 4 letters maximum ");
  }
  std::vector<ScreenGrid> pages = Run({"4"}, 1);
  ASSERT_EQ(pages.size(), 1u);
  ExpectScreenRow(pages[0], 5, records_[index_.at("4X")]);
}

// More than a page: 18 rows on the first, the rest on the next, the count
// heading both.
TEST_F(SectorLookupRun, ASectorOfMoreThanAPageGoesOnOverPages) {
  std::vector<PrefixRecord> many;
  for (int i = 0; i < 25; ++i) many.push_back(PlaceAt(200 + i, 0.3, "M" + std::to_string(200 + i)));
  WritePrefixes(many);
  index_.clear();
  for (std::size_t i = 0; i < many.size(); ++i) index_[many[i].Prefix] = i;
  std::vector<ScreenGrid> pages = Run({"L0-359"}, 2);
  ASSERT_EQ(pages.size(), 2u);
  std::vector<std::string> first, second;
  // The long path of 200 is 20: clockwise from 0, the long bearings 20 to 44.
  for (int i = 0; i < 25; ++i) (i < 18 ? first : second).push_back("M" + std::to_string(200 + i));
  ExpectPage(pages[0], "Long path bearings 0 to 359 degrees: 25 prefixes", first);
  ExpectPage(pages[1], "Long path bearings 0 to 359 degrees: 25 prefixes", second);
}

}  // namespace tarvek
