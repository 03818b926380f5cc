// The page's texts: a spot's row at its columns, cut to 80; a call with no
// country; what a comment carries besides printable text never shown; the
// head row and the headings.
#include "screens/spots_page/spots_rows.h"

#include <gtest/gtest.h>

#include "tests/spots_page/spots_test_data.h"
#include "tests/support/console_test.h"

namespace tarvek {

namespace {

// Puts a spot together without AddSpot, so the board's rules on age and repeats play no part in
// the row tests.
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
  // Counted from 0, the time starts at 0, the frequency ends at 13, the call starts at 15, the
  // bearing at 26, the range ends at 34, and the place starts at 36, the spotter at 53 and the
  // comment at 63. The place is cut to 16 characters and the comment to 17.
  EXPECT_EQ(row,
            //        1         2         3         4         5         6         7         8
            // 345678901234567890123456789012345678901234567890123456789012345678901234567890
            "1234Z  14025.0 JA1ABC     330  6288 Tokyo and the Ka W3LPL     CW 599 up 2 a lon");
  std::string km = SpotRowText(spot, RangeUnit::Kilometres);
  // 6288 miles times 1.609344 is 10119.56, rounded to 10120, which fills the five range columns.
  EXPECT_EQ(km.substr(30, 5), "10120");
}

TEST(SpotsRows, ACallWithNoCountryKeepsItsRowAndSaysSo) {
  SpotAnswer none;
  none.Line = "no country for AB1CD/MM";
  BoardSpot spot = Shown(LiveSpot("AB1CD/MM", "432100.0", "0005", "FT8"), none);
  std::string row = SpotRowText(spot, RangeUnit::Miles);
  // The bearing and range columns stay blank rather than showing zeros. 432100.0 takes all eight
  // frequency columns.
  EXPECT_EQ(row.substr(0, 36), "0005Z 432100.0 AB1CD/MM             ");
  // Only these ten characters are compared; what follows them in the place column is left open.
  EXPECT_EQ(row.substr(36, 10), "no country");
  EXPECT_EQ(row.substr(63, 3), "FT8");
}

TEST(SpotsRows, FrequenciesFromAMillionKilohertzAreShownInMegahertzWhole) {
  struct Case {
    std::int64_t Tenths;
    const char* Shown;
  };
  // The values are tenths of a kilohertz. 9999999 is the last shown in kilohertz; one tenth more
  // turns to megahertz. Decimals go from two to one to none as the number grows, so no text is
  // longer than the column's eight characters. The last value is past 2147483647 and needs 64
  // bits.
  const Case cases[] = {
      {18260, "1826.0"},       {4321000, "432100.0"},   {9999999, "999999.9"},
      {10000000, "1000.00M"},  {12960000, "1296.00M"},  {12960125, "1296.01M"},
      {103680000, "10368.0M"}, {1222500000, "122250M"}, {2410000000LL, "241000M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown);
    EXPECT_EQ(ShownFrequency(c.Tenths), c.Shown);
  }
  BoardSpot spot = Shown(LiveSpot("G4ABC", "1296000.0", "0005", "EME"), PlaceAnswer("England", 47, 3863));
  // The call still starts at column 15 after a megahertz text.
  EXPECT_EQ(SpotRowText(spot, RangeUnit::Miles).substr(0, 21), "0005Z 1296.00M G4ABC ");
}

TEST(SpotsRows, NothingButPrintableTextOfACommentIsShown) {
  // These are a window title sequence, a clear screen with a cursor move, the one-byte form of the
  // escape sequence's start, and line ends with backspaces and bells. The third literal is split
  // because the digits 31 would otherwise be read as part of the hex escape.
  const std::string comments[] = {
      "CQ \x1b]0;owned\x07 TEST",
      "CQ \x1b[2J\x1b[H TEST",
      "CQ \x9b"
      "31m TEST",
      "CQ\r\n\x08\x08 TEST\x07\x07",
  };
  for (const std::string& comment : comments) {
    SCOPED_TRACE(comment);
    // The fields are filled by hand, so the raw bytes reach SpotRowText without passing through
    // ParseSpotLine.
    BoardSpot spot = Shown(Spot{}, PlaceAnswer("Tokyo", 330, 6288));
    spot.Line.Call = "JA1ABC";
    spot.Line.Spotter = "W3LPL\x1b[1m";
    spot.Line.Comment = comment;
    std::string row = SpotRowText(spot, RangeUnit::Miles);
    for (char c : row) {
      // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
      // it is unsigned they fail the second.
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
    EXPECT_EQ(row.find('\x1b'), std::string::npos);
    // The plain text has to survive: dropping the whole comment would not do.
    EXPECT_NE(row.find("TEST"), std::string::npos);
  }
}

// A comment in UTF-8 is shown in PC characters, one a character.
TEST(SpotsRows, Utf8CommentsAreShownInPcCharacters) {
  // The comment is 18 bytes but 13 characters. Cut to 17 bytes before the conversion, it would
  // lose half of its last letter.
  BoardSpot spot = Shown(LiveSpot("UA9ABC", "14025.0", "1234",
                                  "Gr\xc3\xbc\xc3\x9f"
                                  "e \xd0\x9f\xd0\xa0 caf\xc3\xa9"),
                         PlaceAnswer("Z\x81rich", 330, 6288));
  std::string row = SpotRowText(spot, RangeUnit::Miles);
  ASSERT_EQ(row.size(), 80u);
  // The two Cyrillic letters have no PC character and become one question mark each, not one for
  // each byte.
  EXPECT_EQ(TrimTrailing(row).substr(63),
            "Gr\x81\xe1"
            "e ?? caf\x82");
  // The place is in PC characters already and must not be converted again.
  EXPECT_EQ(row.substr(36, 6), "Z\x81rich");
}

TEST(SpotsRows, TheHeadRowSaysNodeCallStateCountAndFilter) {
  SpotsHead head{"dx.example.org:7300", "W9XYZ", "connected", 12, 140, "20m CW", true, "", ""};
  std::string row = SpotsHeadText(head);
  ASSERT_EQ(row.size(), 80u);
  EXPECT_EQ(TrimTrailing(row), "dx.example.org:7300  W9XYZ  connected  12 of 140 spots  filter 20m CW  tone");
  SpotsHead plain{"[::1]:7300", "W9XYZ", "lost, retry at 04:31:05Z", 1, 1, "", false, "", ""};
  EXPECT_EQ(TrimTrailing(SpotsHeadText(plain)), "[::1]:7300  W9XYZ  lost, retry at 04:31:05Z  1 spot  no filter");
  // A node's name too long for the row is cut, the rest kept whole.
  SpotsHead longName{std::string(90, 'n') + ":23", "W9XYZ", "connecting", 0, 0, "", false, "", ""};
  std::string cut = SpotsHeadText(longName);
  EXPECT_EQ(cut.size(), 80u);
  std::string kept = "  W9XYZ  connecting  0 spots  no filter";
  // The parts after the node take 39 columns, which leaves 38 letters and the three dots. The cut
  // is at the end of the name, so the port goes too.
  EXPECT_EQ(TrimTrailing(cut), std::string(80 - kept.size() - 3, 'n') + "..." + kept);
}

// The state always shows whole: the node's name gives way first, then the
// tone's word, then the long state goes to a row of its own.
TEST(SpotsRows, TheHeadRowKeepsTheStateWhole) {
  const std::string node = "cluster.example-longname.org:7300";
  const std::string refused = "127.0.0.1:7300 refuses the connection (no node on that port), retry at 04:31:05Z";
  const std::string password = "the node asks a password for W9XYZ: a registered call cannot log in here";
  struct Case {
    std::string State, Short, Detail;
    bool Tone;
    std::string Head, DetailRow;
  };
  // The node has 33 characters, and the first row comes to 79, so nothing is cut. In the fourth
  // the word "tone" would leave the node 10 columns; the note character 0x0E in its place gives it
  // 13. In the fifth even that is not enough for the 80-character state, so the short form is
  // used, and the note stays although the word would now fit.
  const Case cases[] = {
      {"connected", "", "", true, node + "  W9XYZ  connected  500 spots  no filter  tone", ""},
      {"lost, retry at 04:31:05Z", "", "", true,
       "cluster.example-...  W9XYZ  lost, retry at 04:31:05Z  500 spots  no filter  tone", ""},
      {"logging in, say a little more", "", "", true,
       "cluster.exa...  W9XYZ  logging in, say a little more  500 spots  no filter  tone", ""},
      {"logging in, say a little more now", "", "", true,
       "cluster.ex...  W9XYZ  logging in, say a little more now  500 spots  no filter  \x0E", ""},
      {refused, "refused, retry at 04:31:05Z", refused.substr(0, refused.size() - 20), true,
       "cluster.example-...  W9XYZ  refused, retry at 04:31:05Z  500 spots  no filter  \x0E",
       refused.substr(0, refused.size() - 20)},
      {password, "password asked", password, false, node + "  W9XYZ  password asked  500 spots  no filter", password},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.State);
    SpotsHead head{node, "W9XYZ", c.State, 500, 500, "", c.Tone, c.Short, c.Detail};
    SpotsHeadRows rows = LayOutSpotsHead(head);
    ASSERT_EQ(rows.Head.size(), 80u);
    EXPECT_EQ(TrimTrailing(rows.Head), c.Head);
    EXPECT_EQ(rows.Detail, c.DetailRow);
  }
  // A filter too long for the row is cut last, with "...".
  SpotsHead filtered{node, "W9XYZ", "connected", 3, 500, "20m CW EU " + std::string(60, 'J'), false, "", ""};
  std::string row = SpotsHeadText(filtered);
  // Here the node is down to 12 columns, and only then is the filter cut.
  EXPECT_EQ(row.substr(0, 39), "cluster.e...  W9XYZ  connected  3 of 50");
  EXPECT_EQ(row.substr(77), "...");
}

TEST(SpotsRows, HeadingsOverTheirColumns) {
  std::string row = SpotsHeadingsText(RangeUnit::Miles);
  // The headings for frequency and range end where their right-aligned numbers end, at 13 and 34;
  // the others start with their columns.
  EXPECT_EQ(TrimTrailing(row), "UTC        kHz Call       Brg    mi Place            Spotter   Comment");
  EXPECT_EQ(SpotsHeadingsText(RangeUnit::Kilometres).substr(33, 2), "km");
}

}  // namespace tarvek
