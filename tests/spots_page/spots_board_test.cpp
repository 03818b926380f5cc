// The page's board: newest first by time, the selected spot kept selected on
// its row while spots come in above it, the page filled from its top row,
// at most 500 kept, dim after 30 minutes and gone after 60, and the
// filter's view.
#include "screens/spots_page/spots_board.h"

#include <gtest/gtest.h>

#include "tests/spots_page/spots_test_data.h"

namespace tarvek {

namespace {

using namespace std::chrono;

std::string CallOf(int n) { return "JA" + std::to_string(n) + "AB"; }

// Spot n at 11:mm (n minutes after 11:00, the later the newer).
void AddNumbered(SpotsBoard& board, int n, const std::string& kHz = "14025.0") {
  std::string hhmm = n < 60 ? "11" + std::string(n < 10 ? "0" : "") + std::to_string(n) : "1200";
  AddSpot(board, LiveSpot(CallOf(n), kHz, hhmm), PlaceAnswer("Tokyo", 330, 6300), Noon());
}

std::string SelectedCall(const SpotsBoard& board) {
  const BoardSpot* spot = SelectedSpot(board);
  return spot != nullptr ? spot->Line.Call : "";
}

std::string ShownCall(const SpotsBoard& board, std::size_t index) { return board.Spots[board.Shown[index]].Line.Call; }

}  // namespace

TEST(SpotsBoard, NewestFirstByTimeTheSelectedSpotStayingSelected) {
  SpotsBoard board;
  AddNumbered(board, 10);
  AddNumbered(board, 30);
  AddNumbered(board, 20);  // an older spot (sh/dx's answer) goes below the newer one
  ASSERT_EQ(board.Shown.size(), 3u);
  EXPECT_EQ(ShownCall(board, 0), CallOf(30));
  EXPECT_EQ(ShownCall(board, 1), CallOf(20));
  EXPECT_EQ(ShownCall(board, 2), CallOf(10));
  EXPECT_EQ(SelectedCall(board), CallOf(10)) << "the first spot taken stays selected";
  EXPECT_EQ(board.Selected, 2u);
  // On a page with room left the new spot shows above and the selected
  // spot moves down a row, still selected.
  AddNumbered(board, 40);
  EXPECT_EQ(SelectedCall(board), CallOf(10));
  EXPECT_EQ(board.Selected, 3u);
  EXPECT_EQ(board.Top, 0u);
}

TEST(SpotsBoard, OnAPageShowingTheNewestTheSelectedSpotMovesDownUnderNewOnes) {
  SpotsBoard board;
  board.PageRows = 20;
  for (int n = 1; n <= 30; ++n) AddNumbered(board, n);
  SelectNewest(board);
  ASSERT_EQ(SelectedCall(board), CallOf(30));
  ASSERT_EQ(board.Top, 0u);
  for (int n = 31; n <= 35; ++n) {
    AddNumbered(board, n);
    EXPECT_EQ(SelectedCall(board), CallOf(30)) << "after " << n;
    EXPECT_EQ(board.Top, 0u) << "the new spot shows on the top row";
  }
  EXPECT_EQ(board.Selected, 5u);
  // Down to the last row, then the page scrolls with it.
  for (int n = 36; n <= 59; ++n) AddNumbered(board, n);
  EXPECT_EQ(SelectedCall(board), CallOf(30));
  EXPECT_EQ(board.Selected - board.Top, 19u);
  SelectNewest(board);
  EXPECT_EQ(SelectedCall(board), CallOf(59));
}

// Spot n of a burst at 12:00, each the newest.
void AddBurst(SpotsBoard& board, int n) {
  AddSpot(board, LiveSpot("K" + std::to_string(n) + "X", "14025.0", "1200"), PlaceAnswer("Tokyo", 330, 6300), Noon());
}

void ExpectPageFilled(const SpotsBoard& board) {
  std::size_t rows = static_cast<std::size_t>(board.PageRows);
  if (board.Shown.size() >= rows) {
    EXPECT_LE(board.Top + rows, board.Shown.size()) << "no empty rows below the oldest";
  } else {
    EXPECT_EQ(board.Top, 0u);
  }
  EXPECT_GE(board.Selected, board.Top);
  EXPECT_LT(board.Selected, board.Top + rows);
}

TEST(SpotsBoard, AfterABurstThePageIsFilledAndTheNearestKeptSpotSelected) {
  SpotsBoard board;
  board.PageRows = 20;
  for (int n = 1; n <= 10; ++n) AddNumbered(board, n);
  SelectNewest(board);
  for (int i = 0; i < 5; ++i) MoveSelection(board, 1);
  ASSERT_EQ(SelectedCall(board), CallOf(5));
  for (int n = 0; n < 600; ++n) {
    AddBurst(board, n);
    ExpectPageFilled(board);
    if (::testing::Test::HasFailure()) return;
  }
  ASSERT_EQ(board.Shown.size(), KeptSpots);
  // The selected spot was dropped: the oldest kept, nearest to it, is selected.
  EXPECT_EQ(SelectedCall(board), "K100X");
  EXPECT_EQ(board.Selected, KeptSpots - 1);
  EXPECT_EQ(board.Top, KeptSpots - 20);
  // Under a steady flood the page stays full wherever the selection is.
  SelectNewest(board);
  MoveSelection(board, 7);
  for (int n = 600; n < 1200; ++n) {
    AddBurst(board, n);
    ExpectPageFilled(board);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SpotsBoard, ASelectedSpotOnAPageScrolledDownKeepsItsRowWhileNewSpotsComeInAbove) {
  SpotsBoard board;
  board.PageRows = 20;
  for (int n = 1; n <= 45; ++n) AddNumbered(board, n);
  SelectNewest(board);
  PageSelection(board, 1);
  MoveSelection(board, 3);
  ASSERT_EQ(SelectedCall(board), CallOf(22));
  std::size_t row = board.Selected - board.Top;
  ASSERT_EQ(row, 3u);
  for (int n = 46; n <= 50; ++n) {
    AddNumbered(board, n);
    EXPECT_EQ(SelectedCall(board), CallOf(22)) << "after " << n;
    EXPECT_EQ(board.Selected - board.Top, row) << "the selected spot stays on its row";
  }
  // The rows above it show what they showed: the new ones are above the page.
  EXPECT_EQ(ShownCall(board, board.Top), CallOf(25));
  // Home goes to the newest.
  SelectNewest(board);
  EXPECT_EQ(SelectedCall(board), CallOf(50));
  EXPECT_EQ(board.Top, 0u);
}

TEST(SpotsBoard, KeysMoveWithinTheShownSpotsAndPageByTwentyRows) {
  SpotsBoard board;
  board.PageRows = 20;
  for (int n = 1; n <= 45; ++n) AddNumbered(board, n);
  SelectNewest(board);
  MoveSelection(board, -1);
  EXPECT_EQ(board.Selected, 0u) << "nothing above the newest";
  PageSelection(board, 1);
  EXPECT_EQ(board.Top, 20u);
  EXPECT_EQ(board.Selected, 20u);
  PageSelection(board, 1);
  EXPECT_EQ(board.Top, 25u) << "the last page is full";
  PageSelection(board, 1);
  EXPECT_EQ(board.Selected, 44u) << "at the end a page goes to the oldest";
  SelectNewest(board);
  SelectOldest(board);
  EXPECT_EQ(SelectedCall(board), CallOf(1));
  EXPECT_EQ(board.Top, 25u);
  MoveSelection(board, 5);
  EXPECT_EQ(board.Selected, 44u);
  PageSelection(board, -1);
  EXPECT_EQ(board.Top, 5u);
  EXPECT_EQ(board.Selected, 24u) << "a page up keeps the selection's row";
}

TEST(SpotsBoard, TheSameSpotTwiceIsKeptOnce) {
  SpotsBoard board;
  EXPECT_TRUE(AddSpot(board, LiveSpot("JA1ABC", "14025.0", "1150"), PlaceAnswer("Tokyo", 330, 6300), Noon()));
  Spot listed;
  ASSERT_EQ(ParseSpotLine("  14025.0  JA1ABC       4-Jan-2027 1150Z  CW 599 up 2                 <W3LPL>", listed),
            SpotLineKind::Spot);
  EXPECT_FALSE(AddSpot(board, listed, PlaceAnswer("Tokyo", 330, 6300), Noon())) << "sh/dx's answer repeats it";
  EXPECT_TRUE(AddSpot(board, LiveSpot("JA1ABC", "14025.1", "1150"), PlaceAnswer("Tokyo", 330, 6300), Noon()));
  EXPECT_TRUE(AddSpot(board, LiveSpot("JA1ABC", "14025.0", "1151"), PlaceAnswer("Tokyo", 330, 6300), Noon()));
  EXPECT_EQ(board.Spots.size(), 3u);
}

TEST(SpotsBoard, ASpotDatedAheadOfTheClockIsNotKept) {
  struct Case {
    const char* Line;
    bool Kept;
  };
  const Case cases[] = {
      {"  14025.0  JA1ABC       4-Jan-2027 1203Z  CW 599                      <W3LPL>", true},   // a clock 3 min fast
      {"  14025.0  JA1ABD       4-Jan-2027 1300Z  CW 599                      <W3LPL>", false},  // an hour ahead
      {"  14025.0  JA1ABE       5-Jan-2027 0100Z  CW 599                      <W3LPL>", false},  // tomorrow
      {"  14025.0  JA1ABF       4-Jan-2028 1200Z  CW 599                      <W3LPL>", false},  // next year
  };
  SpotsBoard board;
  for (const Case& one : cases) {
    Spot listed;
    ASSERT_EQ(ParseSpotLine(one.Line, listed), SpotLineKind::Spot) << one.Line;
    AddSpot(board, listed, PlaceAnswer("Tokyo", 330, 6300), Noon());
  }
  ASSERT_EQ(board.Spots.size(), 1u);
  EXPECT_EQ(board.Spots.front().Line.Call, "JA1ABC");
}

TEST(SpotsBoard, AtMostFiveHundredKeptTheOldestDropped) {
  SpotsBoard board;
  for (int i = 0; i < 1200; ++i) {
    AddSpot(board, LiveSpot("K" + std::to_string(i) + "X", "14025.0", "1159"), PlaceAnswer("Tokyo", 330, 6300), Noon());
  }
  EXPECT_EQ(board.Spots.size(), KeptSpots);
  EXPECT_EQ(board.Shown.size(), KeptSpots);
  // Of one minute, the later arrival first: the last 500 stay.
  EXPECT_EQ(board.Spots.front().Line.Call, "K1199X");
  EXPECT_EQ(board.Spots.back().Line.Call, "K700X");
}

TEST(SpotsBoard, DimAfterThirtyMinutesGoneAfterSixty) {
  SpotsBoard board;
  sys_seconds now = Noon();
  struct Case {
    std::string Time;
    bool Kept;
    bool Old;
  };
  const Case cases[] = {{"1200", true, false}, {"1130", true, false},  {"1129", true, true},
                        {"1100", true, true},  {"1059", false, false}, {"1204", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Time);
    SpotsBoard one;
    bool passes = AddSpot(one, LiveSpot("JA1AB", "7010.0", c.Time), PlaceAnswer("Tokyo", 330, 6300), now);
    EXPECT_EQ(one.Spots.size(), c.Kept ? 1u : 0u);
    EXPECT_EQ(passes, c.Kept);
    if (c.Kept) {
      EXPECT_EQ(SpotIsOld(one.Spots.front(), now), c.Old);
    }
  }
  // A spot that ages while kept goes at its sixtieth minute.
  AddSpot(board, LiveSpot("JA1AB", "7010.0", "1130"), PlaceAnswer("Tokyo", 330, 6300), now);
  AddSpot(board, LiveSpot("JA2AB", "7010.0", "1150"), PlaceAnswer("Tokyo", 330, 6300), now);
  MoveSelection(board, 1);
  EXPECT_EQ(DropOldSpots(board, now + minutes(30)), 0u);
  EXPECT_EQ(DropOldSpots(board, now + minutes(31)), 1u);
  EXPECT_EQ(board.Spots.size(), 1u);
  EXPECT_EQ(SelectedCall(board), "JA2AB") << "the selection moves to a spot that is left";
  EXPECT_EQ(DropOldSpots(board, now + minutes(51)), 1u);
  EXPECT_EQ(SelectedSpot(board), nullptr);
}

TEST(SpotsBoard, ALiveSpotTimedAheadOfTheClockIsYesterdays) {
  Spot spot = LiveSpot("JA1AB", "7010.0", "2359");
  sys_seconds justAfterMidnight = sys_days{year{2027} / January / 5} + minutes(1);
  EXPECT_EQ(SpotMoment(spot, justAfterMidnight), sys_days{year{2027} / January / 4} + hours(23) + minutes(59));
  Spot soon = LiveSpot("JA1AB", "7010.0", "1204");
  EXPECT_EQ(SpotMoment(soon, Noon()), Noon() + minutes(4)) << "a node's clock a little ahead";
}

TEST(SpotsBoard, TheFilterShowsWhatPassesAndKeepsTheSelectionWhereItCan) {
  SpotsBoard board;
  for (int n = 1; n <= 10; ++n) AddNumbered(board, n, n % 2 == 0 ? "14025.0" : "7010.0");
  SelectNewest(board);
  MoveSelection(board, 2);  // spot 8, on 20 m
  ASSERT_EQ(SelectedCall(board), CallOf(8));
  SpotFilterRead twenty = ReadSpotFilter("20m");
  ASSERT_TRUE(twenty.Ok);
  SetBoardFilter(board, twenty.Filter);
  EXPECT_EQ(board.Shown.size(), 5u);
  EXPECT_EQ(board.Spots.size(), 10u) << "the others are kept";
  EXPECT_EQ(SelectedCall(board), CallOf(8));
  // A spot that does not pass comes in without moving anything.
  std::size_t top = board.Top;
  AddNumbered(board, 11, "7010.0");
  EXPECT_EQ(board.Shown.size(), 5u);
  EXPECT_EQ(board.Top, top);
  SpotFilterRead forty = ReadSpotFilter("40m");
  SetBoardFilter(board, forty.Filter);
  EXPECT_EQ(board.Shown.size(), 6u);
  EXPECT_NE(SelectedSpot(board), nullptr);
  SetBoardFilter(board, ReadSpotFilter("6m").Filter);
  EXPECT_TRUE(board.Shown.empty());
  EXPECT_EQ(SelectedSpot(board), nullptr);
  MoveSelection(board, 1);
  PageSelection(board, 1);
  SelectOldest(board);
  EXPECT_EQ(SelectedSpot(board), nullptr);
}

}  // namespace tarvek
