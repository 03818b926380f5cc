// The page's texts: a spot's row at its columns, cut to 80; a call with no
// country; what a comment carries besides printable text never shown; the
// head row and the headings.
#include "screens/spots_page/spots_rows.h"

#include <gtest/gtest.h>

#include "tests/spots_page/spots_test_data.h"
#include "tests/support/console_test.h"

namespace tarvek {

namespace {

BoardSpot Shown(Spot spot, SpotAnswer answer) {
  BoardSpot shown;
  shown.Line = std::move(spot);
  shown.Answer = std::move(answer);
  return shown;
}

}  // namespace

TEST(SpotsRows, ASpotsFieldsStandAtTheirColumns) {
  BoardSpot spot = Shown(LiveSpot("JA1ABC", "14025.0", "1234", "CW 599 up 2 a long comment that runs on and on"),
                         PlaceAnswer("Tokyo and the Kanto call area", 330, 6288));
  std::string row = SpotRowText(spot, RangeUnit::Miles);
  ASSERT_EQ(row.size(), 80u);
  EXPECT_EQ(row,
            //        1         2         3         4         5         6         7         8
            // 345678901234567890123456789012345678901234567890123456789012345678901234567890
            "1234Z  14025.0 JA1ABC     330  6288 Tokyo and the Ka W3LPL     CW 599 up 2 a lon");
  std::string km = SpotRowText(spot, RangeUnit::Kilometres);
  EXPECT_EQ(km.substr(30, 5), "10120");
}

TEST(SpotsRows, ACallWithNoCountryKeepsItsRowAndSaysSo) {
  SpotAnswer none;
  none.Line = "no country for AB1CD/MM";
  BoardSpot spot = Shown(LiveSpot("AB1CD/MM", "432100.0", "0005", "FT8"), none);
  std::string row = SpotRowText(spot, RangeUnit::Miles);
  EXPECT_EQ(row.substr(0, 36), "0005Z 432100.0 AB1CD/MM             ");
  EXPECT_EQ(row.substr(36, 10), "no country");
  EXPECT_EQ(row.substr(63, 3), "FT8");
}

TEST(SpotsRows, NothingButPrintableTextOfACommentIsShown) {
  const std::string comments[] = {
      "CQ \x1b]0;owned\x07 TEST",
      "CQ \x1b[2J\x1b[H TEST",
      "CQ \x9b"
      "31m TEST",
      "CQ\r\n\x08\x08 TEST\x07\x07",
  };
  for (const std::string& comment : comments) {
    SCOPED_TRACE(comment);
    BoardSpot spot = Shown(Spot{}, PlaceAnswer("Tokyo", 330, 6288));
    spot.Line.Call = "JA1ABC";
    spot.Line.Spotter = "W3LPL\x1b[1m";
    spot.Line.Comment = comment;
    std::string row = SpotRowText(spot, RangeUnit::Miles);
    for (char c : row) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
    EXPECT_EQ(row.find('\x1b'), std::string::npos);
    EXPECT_NE(row.find("TEST"), std::string::npos);
  }
}

TEST(SpotsRows, TheHeadRowSaysNodeCallStateCountAndFilter) {
  SpotsHead head{"dx.example.org:7300", "W9XYZ", "connected", 12, 140, "20m CW", true};
  std::string row = SpotsHeadText(head);
  ASSERT_EQ(row.size(), 80u);
  EXPECT_EQ(TrimTrailing(row), "dx.example.org:7300  W9XYZ  connected  12 of 140 spots  filter 20m CW  tone");
  SpotsHead plain{"[::1]:7300", "W9XYZ", "lost, retrying in 25 s", 1, 1, "", false};
  EXPECT_EQ(TrimTrailing(SpotsHeadText(plain)), "[::1]:7300  W9XYZ  lost, retrying in 25 s  1 spot  no filter");
  // A node's name too long for the row is cut, the rest kept whole.
  SpotsHead longName{std::string(90, 'n') + ":23", "W9XYZ", "connecting", 0, 0, "", false};
  std::string cut = SpotsHeadText(longName);
  EXPECT_EQ(cut.size(), 80u);
  std::string kept = "  W9XYZ  connecting  0 spots  no filter";
  EXPECT_EQ(TrimTrailing(cut), std::string(80 - kept.size(), 'n') + kept);
}

TEST(SpotsRows, HeadingsOverTheirColumns) {
  std::string row = SpotsHeadingsText(RangeUnit::Miles);
  EXPECT_EQ(TrimTrailing(row), "UTC        kHz Call       Brg    mi Place            Spotter   Comment");
  EXPECT_EQ(SpotsHeadingsText(RangeUnit::Kilometres).substr(33, 2), "km");
}

}  // namespace tarvek
