// trvmain in a real terminal: a callsign typed at "Choose a prefix" finds its
// country in the packaged country file, and the menu comes back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/country/country_file_path.h"
#include "model/geo/great_circle.h"
#include "model/typed/number_text.h"
#include "tests/support/file_positions.h"
#include "tests/support/program_session.h"

namespace tarvek {

namespace {

class CallsignTerminal : public TerminalTest<> {
 protected:
  // The supplied prefix list and the set-up example's station (Chicago).
  void PlaceTheFiles() {
    place.PutPrefixes();
    place.PutStation();
  }

  // From the menu, Esc and y leave the program with status 0.
  void LeaveThroughEscAndY(ProgramSession& tmux) {
    tmux.Keys({"Escape"});
    CapturedScreen screen = tmux.WaitForText("Do you wish to exit? (Y/N)");
    ASSERT_TRUE(screen.Contains("Do you wish to exit? (Y/N)")) << screen.Dump();
    tmux.Type("y");
    EXPECT_EQ(tmux.End().Status, "status=0\n");
  }

  // trvmain started from a shell that notes its status, past its title screen.
  CapturedScreen StartPastTheTitle(ProgramSession& tmux) {
    tmux.Start("trvmain", {.Way = Launch::UnderBash});
    CapturedScreen screen = tmux.WaitForText(".....Press any key to continue.....");
    EXPECT_TRUE(screen.Contains(".....Press any key to continue.....")) << screen.Dump();
    tmux.Keys({"Space"});
    return screen;
  }

  ProgramPlace place;
};

}  // namespace

TEST_F(CallsignTerminal, AFullCallTypedAtChooseAPrefixShowsGermany) {
  ASSERT_TRUE(std::filesystem::is_regular_file(PackagedCountryFile)) << "the hamradio-files package is needed";
  // The supplied prefix list, the station of the set-up example, and no
  // CTY.DAT here: the packaged country file is the one read.
  PlaceTheFiles();
  ProgramSession tmux(place);
  CapturedScreen screen = StartPastTheTitle(tmux);
  screen = tmux.WaitForText("Choose a prefix");
  ASSERT_TRUE(screen.Contains("Choose a prefix")) << screen.Dump();
  tmux.Keys({"Down", "Down", "Enter"});
  screen = tmux.WaitForText("Enter a prefix");
  ASSERT_TRUE(screen.Contains("Enter a prefix")) << screen.Dump();
  tmux.Type("dj1abc", true);

  // Germany's position in the Debian file: 51.00 N, 10.00 E.
  BearingAndRange beam = BeamBetweenFilePositions(ChicagoLatitude, ChicagoWestLongitude, 51.00, -10.00);
  screen = tmux.WaitForText(".....Press any key to continue.....");
  ASSERT_TRUE(screen.Contains("Germany")) << screen.Dump();
  EXPECT_EQ(screen.TextAt(3, 3, 6), "Prefix");
  EXPECT_EQ(screen.TextAt(5, 4, 2), "DJ");
  EXPECT_EQ(screen.TextAt(5, 15, 20), "Fed. Rep. of Germany");
  std::string bearing = NumberText(beam.Bearing) + " ";
  std::string range = NumberText(beam.Range) + " ";
  EXPECT_EQ(screen.TextAt(5, 60, static_cast<int>(bearing.size())), bearing);
  EXPECT_EQ(screen.TextAt(5, 72, static_cast<int>(range.size())), range);
  const std::string line = "DJ1ABC: Fed. Rep. of Germany, by prefix DJ (CTY.DAT 2023-05-02)";
  EXPECT_EQ(screen.TextAt(6, 3, static_cast<int>(line.size())), line);
  EXPECT_EQ(screen.TextAt(25, 22, 35), ".....Press any key to continue.....");

  // A key brings the menu back; Esc and y leave the program.
  tmux.Keys({"Space"});
  screen = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("Choose a prefix"); });
  ASSERT_TRUE(screen.Contains("Choose a prefix")) << screen.Dump();
  LeaveThroughEscAndY(tmux);
}

// A call of a country with call areas gets its area's stored row, with that
// row's own bearing and range: W6 is Los Angeles, 262 degrees and 1733 miles
// from Chicago (the country file's centre of the USA gives 217 and 368).
TEST_F(CallsignTerminal, ACallInACallAreaShowsTheStoredRowOfItsArea) {
  ASSERT_TRUE(std::filesystem::is_regular_file(PackagedCountryFile)) << "the hamradio-files package is needed";
  PlaceTheFiles();
  ProgramSession tmux(place);
  CapturedScreen screen = StartPastTheTitle(tmux);

  struct Case {
    std::string Typed;
    std::string Line;
  };
  const std::vector<Case> cases = {
      {"w6abc", "W6ABC: United States of America, QTH.DAT prefix W6 (CTY.DAT 2023-05-02)"},
      {"K6ABC", "K6ABC: United States of America, QTH.DAT call area W6 (CTY.DAT 2023-05-02)"},
      {"W1AW/6", "W1AW/6: United States of America, QTH.DAT prefix W6 (CTY.DAT 2023-05-02)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    screen = tmux.WaitForText("Choose a prefix");
    ASSERT_TRUE(screen.Contains("Choose a prefix")) << screen.Dump();
    tmux.Keys({"Down", "Down", "Enter"});
    screen = tmux.WaitForText("Enter a prefix");
    ASSERT_TRUE(screen.Contains("Enter a prefix")) << screen.Dump();
    tmux.Type(c.Typed, true);
    screen = tmux.WaitForText(".....Press any key to continue.....");
    ASSERT_TRUE(screen.Contains("Los Angeles")) << screen.Dump();
    EXPECT_EQ(screen.TextAt(5, 4, 5), "W6   ");
    EXPECT_EQ(screen.TextAt(5, 15, 30), "United States: Los Angeles, CA");
    EXPECT_EQ(screen.TextAt(5, 60, 5), " 262 ");
    EXPECT_EQ(screen.TextAt(5, 72, 6), " 1733 ");
    EXPECT_EQ(screen.TextAt(6, 3, static_cast<int>(c.Line.size())), c.Line);
    EXPECT_EQ(screen.TextAt(25, 22, 35), ".....Press any key to continue.....");
    tmux.Keys({"Space"});
    // The menu comes back.
    screen = tmux.WaitFor(
        [](const CapturedScreen& s) { return s.Contains("Choose a prefix") && !s.Contains("Los Angeles"); });
    ASSERT_FALSE(screen.Contains("Los Angeles")) << screen.Dump();
  }

  LeaveThroughEscAndY(tmux);
}

}  // namespace tarvek
