#include "model/spots/spot_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cluster_node.h"

namespace tarvek {

namespace {

struct LineCase {
  std::string Line;
  std::string Spotter;
  std::int64_t Tenths;
  std::string Call;
  std::string Comment;
  std::string Time;
  std::string Extra;
  Band SpotBand;
  SpotMode Mode;
};

std::vector<std::string> FixtureLines(const std::string& name) {
  std::ifstream file(ClusterFixture(name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// Each family's live form, the skimmer node's, the spotter's extra after the
// time, and what nodes append to a line.
TEST(SpotLine, LiveSpotsOfEachFamily) {
  const std::vector<LineCase> cases = {
      {"DX de W3LPL:     14025.0  JA1ABC       CW 599 up 2                    1234Z", "W3LPL", 140250, "JA1ABC",
       "CW 599 up 2", "1234Z", "", Band::B20m, SpotMode::CW},
      {"DX de DL1XX-2:    7074.0  VK2ABC       FT8 -12 dB                     0612Z", "DL1XX-2", 70740, "VK2ABC",
       "FT8 -12 dB", "0612Z", "", Band::B40m, SpotMode::FT8},
      {"DX de S50ABC:    28074.0  PY2XYZ       ft8 tnx 73                     1505Z JN76", "S50ABC", 280740, "PY2XYZ",
       "ft8 tnx 73", "1505Z", "JN76", Band::B10m, SpotMode::FT8},
      {"DX de N1ABC:      1840.0  AB8CD        EL86XQ<>EN80                   0446Z", "N1ABC", 18400, "AB8CD",
       "EL86XQ<>EN80", "0446Z", "", Band::B160m, SpotMode::FT8},
      {"DX de OH6BG-#:    3525.3  RA9OAA       CW    17 dB  25 WPM  CQ        2311Z", "OH6BG-#", 35253, "RA9OAA",
       "CW    17 dB  25 WPM  CQ", "2311Z", "", Band::B80m, SpotMode::CW},
      {"DX de K1TTT-#:   14080.0  EA8ABC       RTTY  12 dB  45 BPS  CQ        0901Z", "K1TTT-#", 140800, "EA8ABC",
       "RTTY  12 dB  45 BPS  CQ", "0901Z", "", Band::B20m, SpotMode::RTTY},
      // No mode in the comment: the frequency's segment gives it.
      {"DX de VE7CC-1:   21295.0  W6ABC        59 in BC                       1802Z BC", "VE7CC-1", 212950, "W6ABC",
       "59 in BC", "1802Z", "BC", Band::B15m, SpotMode::SSB},
      {"DX de G4ABC:    144300.0  F6XYZ/P      JN18<>IO91 tropo               2005Z", "G4ABC", 1443000, "F6XYZ/P",
       "JN18<>IO91 tropo", "2005Z", "", Band::B2m, SpotMode::SSB},
      // A bell, CR LF, escape sequences that would clear the screen and set the title.
      {"DX de W3LPL:     14025.0  JA1ABC       CW 599 up 2                    1234Z\a\a\r\n", "W3LPL", 140250, "JA1ABC",
       "CW 599 up 2", "1234Z", "", Band::B20m, SpotMode::CW},
      {"DX de EVIL-1:    7010.0  K1ABC        \x1b[2J\x1b[H\x1b]0;owned\x07hi \x1b[31mred\x1b[0m  1000Z", "EVIL-1",
       70100, "K1ABC", "hi red", "1000Z", "", Band::B40m, SpotMode::CW},
      // Columns are not counted on; a small call made capitals; a time in the comment is not the spot's.
      {"DX de K3LR: 50313.0 k1abc qrv 2100Z pse 1957Z", "K3LR", 503130, "K1ABC", "qrv 2100Z pse", "1957Z", "",
       Band::B6m, SpotMode::FT8},
      // Out of every band.
      {"DX de K3LR:      5000.0  W1AW         time signal                    0000Z", "K3LR", 50000, "W1AW",
       "time signal", "0000Z", "", Band::Other, SpotMode::Unknown},
  };
  for (const LineCase& c : cases) {
    Spot spot;
    ASSERT_EQ(ParseSpotLine(c.Line, spot), SpotLineKind::Spot) << c.Line;
    EXPECT_EQ(spot.Form, SpotForm::Live) << c.Line;
    EXPECT_EQ(spot.Spotter, c.Spotter) << c.Line;
    EXPECT_EQ(spot.FrequencyTenths, c.Tenths) << c.Line;
    EXPECT_EQ(spot.Call, c.Call) << c.Line;
    EXPECT_EQ(spot.Comment, c.Comment) << c.Line;
    EXPECT_EQ(SpotTimeText(spot.TimeUtc), c.Time) << c.Line;
    EXPECT_EQ(spot.Extra, c.Extra) << c.Line;
    EXPECT_EQ(spot.SpotBand, c.SpotBand) << c.Line;
    EXPECT_EQ(spot.Mode, c.Mode) << c.Line;
    EXPECT_FALSE(spot.Date.has_value());
  }
}

TEST(SpotLine, ShowDxAnswersWithTheirDates) {
  using namespace std::chrono;
  Spot spot;
  ASSERT_EQ(ParseSpotLine("  14025.0  JA1ABC       4-Jan-2027 1234Z  CW 599 up 2                 <W3LPL>", spot),
            SpotLineKind::Spot);
  EXPECT_EQ(spot.Form, SpotForm::Listing);
  EXPECT_EQ(spot.Call, "JA1ABC");
  EXPECT_EQ(spot.Spotter, "W3LPL");
  EXPECT_EQ(spot.Comment, "CW 599 up 2");
  EXPECT_EQ(spot.Date, year_month_day(year(2027), January, day(4)));
  ASSERT_EQ(ParseSpotLine("  14222.0  9L5M        04-Dec-2023 1655Z  TNX                         <EB1DJ>", spot),
            SpotLineKind::Spot);
  EXPECT_EQ(spot.Call, "9L5M");
  EXPECT_EQ(spot.FrequencyTenths, 142220);
  EXPECT_EQ(spot.Date, year_month_day(year(2023), December, day(4)));
  EXPECT_EQ(SpotTimeText(spot.TimeUtc), "1655Z");
  EXPECT_EQ(spot.Mode, SpotMode::SSB);
  ASSERT_EQ(ParseSpotLine("   7003.5  KH6XX/W0    31-Dec-2026 2359Z                              <N0AX-#>", spot),
            SpotLineKind::Spot);
  EXPECT_EQ(spot.Comment, "");
  EXPECT_EQ(spot.Spotter, "N0AX-#");
}

// Announcements, propagation, the prompt and chatter; lines broken in the
// ways a spot may be; a line too long is not read at all.
TEST(SpotLine, OtherLinesArePassedOver) {
  const std::vector<std::string> lines = {
      "WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
      "WCY de DK0WCY-1 <17> : K=2 expK=3 A=8 R=97 SFI=152 SA=qui GMF=qui Au=no",
      "To ALL de NODE-1: the node restarts at 0300Z",
      "N0CALL de NODE-1  4-Jan-2027 1200Z dxspider >",
      "",
      "DX de W3LPL:     14025.0  JA1ABC       CW 599 up 2",          // cut before the time
      "DX de W3LPL:     14025.05 JA1ABC       CW 599 up 2   1234Z",  // two decimals
      "DX de W3LPL:     14025.0  JA1ABC       CW 599 up 2   2460Z",  // no such time
      "DX de W3LPL:     14O25.0  JA1ABC       CW 599 up 2   1234Z",  // a letter O
      "DX de :     14025.0  JA1ABC       1234Z",                     // no spotter
      "DX de W3LPL:     14025.0  JA-1ABC      1234Z",                // no call
      "DX de W3LPL:     14025.0  JA1ABC",
      "  14025.0  JA1ABC      31-Feb-2027 1234Z  CW                  <W3LPL>",  // no such day
      "  14025.0  JA1ABC       4-Jan-2027 1234Z  CW 599 up 2",                  // no spotter
  };
  for (const std::string& line : lines) {
    Spot spot;
    spot.Call = "UNTOUCHED";
    EXPECT_EQ(ParseSpotLine(line, spot), SpotLineKind::NotSpot) << line;
    EXPECT_EQ(spot.Call, "UNTOUCHED") << line;
  }
  std::string longLine = "DX de LONG:      7010.0  K1LONG       " + std::string(10240, 'x') + " 1001Z";
  Spot spot;
  EXPECT_EQ(ParseSpotLine(longLine, spot), SpotLineKind::TooLong);
  std::string justShort = "DX de W3LPL: 7010.0 K1ABC " + std::string(LongestSpotLine - 32, 'x') + " 1001Z";
  ASSERT_EQ(justShort.size(), LongestSpotLine);
  EXPECT_EQ(ParseSpotLine(justShort + "\r\n", spot), SpotLineKind::Spot);
}

// The lines the tests' node sends: every spot is read, nothing else is.
TEST(SpotLine, FixtureLinesOfTheTestNode) {
  for (const char* name : {"live_spots.txt", "listing_spots.txt"}) {
    for (const std::string& line : FixtureLines(name)) {
      Spot spot;
      EXPECT_EQ(ParseSpotLine(line, spot), SpotLineKind::Spot) << line;
    }
  }
  for (const std::string& line : FixtureLines("other_lines.txt")) {
    Spot spot;
    EXPECT_EQ(ParseSpotLine(line, spot), SpotLineKind::NotSpot) << line;
  }
}

// What is read, written back in its form, reads as the same fields.
TEST(SpotLine, WrittenBackReadsTheSame) {
  std::vector<std::string> lines = FixtureLines("live_spots.txt");
  for (const std::string& line : FixtureLines("listing_spots.txt")) lines.push_back(line);
  for (const std::string& line : lines) {
    Spot spot;
    ASSERT_EQ(ParseSpotLine(line, spot), SpotLineKind::Spot);
    std::string written = SpotLineText(spot);
    Spot again;
    ASSERT_EQ(ParseSpotLine(written, again), SpotLineKind::Spot) << written;
    EXPECT_EQ(again.Spotter, spot.Spotter);
    EXPECT_EQ(again.FrequencyTenths, spot.FrequencyTenths);
    EXPECT_EQ(again.Call, spot.Call);
    EXPECT_EQ(again.Comment, spot.Comment);
    EXPECT_EQ(again.TimeUtc, spot.TimeUtc);
    EXPECT_EQ(again.Date, spot.Date);
    EXPECT_EQ(again.Extra, spot.Extra);
  }
  EXPECT_EQ(SpotLineText(Spot{}).substr(0, 6), "DX de ");
}

TEST(SpotLine, PrintableTextDropsWhatATerminalWouldObey) {
  EXPECT_EQ(PrintableText("a\x1b[2Jb\x1b]2;title\x1b\\c\x1b(Bd\ae\tf\x7f"), "abcde f");
  EXPECT_EQ(PrintableText("\x9b"
                          "31mx\x9d"
                          "0;t\x07y"),
            "xy");
  EXPECT_EQ(PrintableText("cut\x1b"), "cut");
  EXPECT_EQ(PrintableText("\x1b]0;never ended"), "");
}

// UTF-8 is text: its continuation bytes 0x80 to 0x9F are no 8-bit controls
// (the "\x9c" of "Ü", the "\x9f" of "ß", the "\x90" of "Р"), so a spot
// with "Grüße" keeps all its words. Only a byte outside a valid character
// works as a control; the C1 controls written as characters are dropped.
TEST(SpotLine, Utf8IsKeptAndOnlyStrayBytesAreControls) {
  struct Case {
    const char* Sent;
    const char* Printable;
  };
  for (const Case& c : {
           Case{"Gr\xc3\xbc\xc3\x9f"
                "e",
                "Gr\xc3\xbc\xc3\x9f"
                "e"},  // Grüße
           Case{"\xc3\x9c"
                "ber 73",
                "\xc3\x9c"
                "ber 73"},  // Über
           Case{"\xd0\x9f\xd0\xa0\xd0\x98\xd0\x92\xd0\x95\xd0\xa2 tnx",
                "\xd0\x9f\xd0\xa0\xd0\x98\xd0\x92\xd0\x95\xd0\xa2 tnx"},  // ПРИВЕТ
           Case{"73 \xf0\x9f\x98\x80 gl", "73 \xf0\x9f\x98\x80 gl"},      // an emoji
           Case{"a\xc2\x9b"
                "2Jb\xc2\x9d"
                "0;t\xc2\x9c"
                "c",
                "a2Jb0;tc"},  // C1 as characters: dropped alone
           Case{"a\x9b"
                "2Jb",
                "ab"},  // a stray 8-bit CSI still one
           Case{"x\xff\xfe\xc3(\xed\xa0\x80y",
                "x??"
                "?(??y"},                         // bad bytes, a surrogate
           Case{"\x1b]0;t\xc3\x9c\x07ok", "ok"},  // "Ü" inside a title, no early end
           Case{"M\xc3\xbcller", "M\xc3\xbcller"},
       }) {
    EXPECT_EQ(PrintableText(c.Sent), c.Printable) << c.Sent;
  }
  Spot spot;
  ASSERT_EQ(ParseSpotLine("DX de RA9XX:     14025.0  UA9ABC       Gr\xc3\xbc\xc3\x9f"
                          "e      1234Z\r\n",
                          spot),
            SpotLineKind::Spot);
  EXPECT_EQ(spot.Call, "UA9ABC");
  EXPECT_EQ(spot.Comment,
            "Gr\xc3\xbc\xc3\x9f"
            "e");
  EXPECT_EQ(spot.TimeUtc, 12 * 60 + 34);
  // The screen's PC characters: the nearest one, or '?'.
  EXPECT_EQ(SpotTextToPc("Gr\xc3\xbc\xc3\x9f"
                         "e"),
            "Gr\x81\xe1"
            "e");
  EXPECT_EQ(SpotTextToPc("\xd0\x9f 73 \xf0\x9f\x98\x80 \xe2\x98\xba"), "? 73 ? ?");
}

}  // namespace tarvek
