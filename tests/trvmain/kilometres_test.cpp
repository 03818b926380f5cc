// Ranges in kilometres, as trvmain --km gives them: every place of the
// supplied QTH.DAT has the same kilometres on the screen listing, on paper
// and on its one-place page, its distance with the fraction dropped; the
// texts that name the unit say kilometres; five digits keep the column.
#include <gtest/gtest.h>

#include <cmath>

#include "model/answer/place_detail.h"
#include "screens/listings/screen_list.h"
#include "tests/support/beam_output_test.h"

namespace tarvek {

namespace {

class Kilometres : public BeamOutputTest {
 protected:
  // The number that stands in a row from a column (1-based) to its next blank.
  static int NumberAt(const std::string& row, int column) {
    std::size_t start = row.find_first_not_of(' ', static_cast<std::size_t>(column - 1));
    return std::stoi(row.substr(start, row.find(' ', start) - start));
  }

  static std::vector<PrefixRecord> SuppliedRecords() {
    std::vector<PrefixRecord> records;
    ReadPrefixFile(TARVEK_QTH_DAT, [&](const PrefixRecord& record, std::int64_t, std::int64_t) {
      records.push_back(record);
      return true;
    });
    return records;
  }

  // The rows of the screen listing's pages, in order.
  std::vector<std::string> ScreenRows() const {
    std::vector<std::string> rows;
    for (const ScreenGrid& page : PromptFrames(25)) {
      for (int row = 5; row <= 23; ++row) {
        if (RowText(page, row) != std::string(80, ' ')) rows.push_back(RowText(page, row));
      }
    }
    return rows;
  }

  // The printed list lines after the cover page and each page's head.
  std::vector<std::string> PaperRows() const {
    std::vector<std::string> rows;
    bool cover = true;
    for (const std::string& line : PrintedLines()) {
      if (cover) {
        cover = line != "\f";
        continue;
      }
      if (line.size() >= 72 && line.substr(0, 3) == "   " && line[3] != ' ' && line.find("Prefix") == std::string::npos)
        rows.push_back(line);
    }
    return rows;
  }
};

}  // namespace

TEST_F(Kilometres, ListingPaperAndPageAgreeForEveryPlace) {
  std::vector<PrefixRecord> records = SuppliedRecords();
  ASSERT_EQ(records.size(), 413u);
  WritePrefixes(records);
  const int pages = static_cast<int>((records.size() + ScreenPageRows - 1) / ScreenPageRows);
  RunChoice(BeamChoice::ScreenList, 1 + pages, RangeUnit::Kilometres);
  std::vector<std::string> screen = ScreenRows();
  RunChoice(BeamChoice::PrintedList, 1, RangeUnit::Kilometres);
  std::vector<std::string> paper = PaperRows();
  ASSERT_EQ(screen.size(), records.size());
  ASSERT_EQ(paper.size(), records.size());

  ListStation station = PrepareListStation(FromWestLongitude(station_.Latitude, station_.Longitude));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PrefixRecord& record = records[i];
    SCOPED_TRACE(record.Prefix);
    BearingAndRange beam = Expected(record);
    int kilometres = static_cast<int>(std::floor(beam.Miles * 1.609344));
    EXPECT_EQ(NumberAt(screen[i], 72), kilometres);
    EXPECT_EQ(NumberAt(paper[i], 72), kilometres);
    EXPECT_EQ(NumberAt(screen[i], 60), beam.Bearing);
    // The page's short path, kilometres first.
    PlaceDetail detail = DescribePlace(station, FromWestLongitude(record.Latitude, record.Longitude),
                                       std::chrono::sys_days{}, RangeUnit::Kilometres);
    ASSERT_FALSE(detail.Lines.empty());
    if (detail.Paths.Kind == PathKind::Directions) {
      char expected[80];
      std::snprintf(expected, sizeof expected, "Short path %3d degrees  %5d km  %5d miles", beam.Bearing, kilometres,
                    beam.Range);
      EXPECT_EQ(detail.Lines[0], expected);
    }
  }
}

// The one-place page itself, in a run of the lookup: Los Angeles is 2790 km
// away (1733.68 miles), not the 2789 that whole miles times 1.609344 give.
TEST_F(Kilometres, TheOnePlacePageGivesKilometresFirst) {
  WritePrefixes({{"W6", "Los Angeles", 34.05, 118.24}, {"K1", "Maine", 45.0, 69.0}});
  Type("w6\r");
  Press({"x"});
  BeamList(BeamChoice::PrefixLookup, RangeUnit::Kilometres);
  std::vector<ScreenGrid> pages = PromptFrames(25);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(NumberAt(RowText(pages[0], 5), 72), 2790);
  EXPECT_EQ(RowText(pages[0], 7).substr(0, 47), "  Short path 262 degrees   2790 km   1733 miles");
  EXPECT_EQ(RowText(pages[0], 8).substr(0, 47), "  Long path   82 degrees  37255 km  23149 miles");
}

TEST_F(Kilometres, ThePanelAndTheCoverSayKilometresAndFiveDigitsKeepTheColumn) {
  // The antipode: half the globe, 20022 km, five digits in the range column.
  WritePrefixes(
      {{"ANTI", "The antipode", -station_.Latitude, station_.Longitude - 180}, {"W6", "Los Angeles", 34.05, 118.24}});
  for (RangeUnit unit : {RangeUnit::Kilometres, RangeUnit::Miles}) {
    bool km = unit == RangeUnit::Kilometres;
    SCOPED_TRACE(km ? "km" : "miles");
    backend->Frames.clear();
    RunChoice(BeamChoice::ScreenList, 2, unit);
    std::string ranges = km ? "All ranges given in kilometres" : "All ranges given in statute miles";
    auto panel = std::find_if(backend->Frames.begin(), backend->Frames.end(), [&](const ScreenGrid& frame) {
      return RowText(frame, 14).find(ranges) != std::string::npos;
    });
    EXPECT_NE(panel, backend->Frames.end());
    std::vector<ScreenGrid> pages = PromptFrames(25);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RowText(pages[0], 5).substr(59, 20), km ? " 0           20022  " : " 0           12441  ");
    EXPECT_EQ(RowText(pages[0], 6).substr(71, 7), km ? " 2790  " : " 1733  ");

    printer->Bytes.clear();
    RunChoice(BeamChoice::PrintedList, 1, unit);
    std::vector<std::string> lines = PrintedLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(ranges) != std::string::npos; }),
              lines.end());
    auto antipode =
        std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("   ANTI"); });
    ASSERT_NE(antipode, lines.end());
    EXPECT_EQ(antipode->substr(71), km ? " 20022 " : " 12441 ");
  }
}

}  // namespace tarvek
