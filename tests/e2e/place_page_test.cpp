// trvmain in a real terminal: "Choose a prefix" ending on one stored prefix
// shows both paths, the sun times and the local times at both ends below its
// row, the local times drawn again as the minute turns (the clock set by
// faketime); with a ROTATOR.CFG for a real rotctld (hamlib's dummy rotator
// on a free loopback port), R turns it, rotctl reads the azimuth back, and a
// daemon that has gone is one line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/rotator/rotator_processes.h"
#include "tests/support/fake_time.h"
#include "tests/support/program_session.h"

namespace tarvek {

namespace {

const std::string Continue = ".....Press any key to continue.....";

class PlacePageTerminal : public TerminalTest<> {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    // The supplied prefix list and the station of the set-up example.
    place.PutPrefixes();
    place.PutStation();
    place.PutZones();
  }

  // Starts trvmain and looks up W6, the one stored prefix that begins so.
  CapturedScreen LookUpW6(ProgramSession& tmux) {
    tmux.Start("trvmain", {.Way = Launch::UnderBash});
    CapturedScreen screen = tmux.WaitForText(Continue);
    tmux.Keys({"Space"});
    screen = tmux.WaitForText("Choose a prefix");
    EXPECT_TRUE(screen.Contains("Choose a prefix")) << screen.Dump();
    tmux.Keys({"Down", "Down", "Enter"});
    screen = tmux.WaitForText("Enter a prefix");
    EXPECT_TRUE(screen.Contains("Enter a prefix")) << screen.Dump();
    tmux.Type("w6", true);
    return tmux.WaitFor(
        [](const CapturedScreen& s) { return s.Contains(Continue) && s.Contains("Sun at the station"); });
  }

  // A key leaves the page; Esc and y leave the program.
  void Leave(ProgramSession& tmux) {
    tmux.Keys({"Space"});
    CapturedScreen screen = tmux.WaitFor(
        [](const CapturedScreen& s) { return s.Contains("Choose a prefix") && !s.Contains("Short path"); });
    ASSERT_TRUE(screen.Contains("Choose a prefix")) << screen.Dump();
    tmux.Keys({"Escape"});
    screen = tmux.WaitForText("Do you wish to exit? (Y/N)");
    tmux.Type("y");
    EXPECT_EQ(tmux.End().Status, "status=0\n");
  }

  ProgramPlace place;
};

}  // namespace

// Los Angeles from Chicago: the row on row 5 as always, the two paths, the
// sun at both ends today (the system's UTC date), the local times at both
// ends, and the map's key where a rotator's line would be.
TEST_F(PlacePageTerminal, OneStoredPrefixShowsBothPathsAndTheSun) {
  ProgramSession tmux(place);
  CapturedScreen screen = LookUpW6(tmux);
  ASSERT_TRUE(screen.Contains("Sun at the station")) << screen.Dump();
  EXPECT_EQ(screen.TextAt(5, 15, 30), "United States: Los Angeles, CA");
  EXPECT_EQ(screen.TextAt(5, 60, 5), " 262 ");
  EXPECT_EQ(screen.TextAt(5, 72, 6), " 1733 ");
  EXPECT_EQ(screen.TextAt(6, 1, 80), std::string(80, ' '));
  EXPECT_EQ(screen.TextAt(7, 1, 80), "  Short path 262 degrees   1733 miles   2790 km" + std::string(33, ' '));
  EXPECT_EQ(screen.TextAt(8, 1, 80), "  Long path   82 degrees  23149 miles  37255 km" + std::string(33, ' '));
  EXPECT_EQ(screen.TextAt(10, 1, 23), "  Sun at the place   (2");
  EXPECT_EQ(screen.TextAt(11, 1, 23), "  Sun at the station (2");
  EXPECT_EQ(screen.TextAt(10, 33, 14), " UTC): rises 1");
  EXPECT_EQ(screen.TextAt(12, 1, 27), "  Local time at the place: ");
  EXPECT_EQ(screen.TextAt(13, 1, 29), "  Local time at the station: ");
  EXPECT_TRUE(screen.TextAt(12, 34, 4) == "PST " || screen.TextAt(12, 34, 4) == "PDT ") << screen.Dump();
  EXPECT_TRUE(screen.TextAt(13, 36, 4) == "CST " || screen.TextAt(13, 36, 4) == "CDT ") << screen.Dump();
  // The row a rotator would take names the map's key.
  for (int row = 14; row <= 24; ++row) {
    std::string text = row == 15 ? "  M shows the map of the world from the station" : "";
    EXPECT_EQ(screen.TextAt(row, 1, 80), text + std::string(80 - text.size(), ' ')) << row;
  }
  EXPECT_EQ(screen.TextAt(25, 22, 35), Continue);
  // The page's own colours, yellow on blue, on the new rows.
  EXPECT_EQ(screen.At(7, 3).Foreground, 11);
  EXPECT_EQ(screen.At(7, 3).Background, 4);
  Leave(tmux);
}

// R turns a real rotctld to the short path, in its rotator's own range (one
// that counts -180 to 180, which also turns the dummy the shorter way: it
// moves some 6 degrees a second); rotctl reads it back. Then the daemon is
// killed, and the next R says so on the same row.
TEST_F(PlacePageTerminal, RTurnsARealRotctldAndAGoneDaemonIsOneLine) {
  RotctldDaemon daemon("min_az=-180,max_az=180");
  ASSERT_TRUE(daemon.Running());
  place.WriteWork("ROTATOR.CFG", "# hamlib's dummy behind rotctld\n2 " + daemon.Address() + "\n");

  ProgramSession tmux(place);
  CapturedScreen screen = LookUpW6(tmux);
  EXPECT_EQ(screen.TextAt(15, 1, 80),
            "  R turns the rotator to 262 degrees, L to the long path, 82; M the map" + std::string(9, ' '));
  tmux.Type("r");
  screen = tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("stands at 262"); }, std::chrono::seconds(45));
  ASSERT_TRUE(screen.Contains("Rotator: sent 262 degrees (as -98), stands at 262")) << screen.Dump();
  EXPECT_EQ(screen.TextAt(25, 22, 35), Continue);
  std::optional<double> azimuth = ReadBackAzimuth(daemon.Address());
  ASSERT_TRUE(azimuth.has_value());
  EXPECT_NEAR(*azimuth, -98, 0.01);

  daemon.Kill();
  tmux.Type("r");
  const std::string gone = "Rotator: nothing answers at " + daemon.Address() + " (is rotctld running?)";
  screen = tmux.WaitFor([&](const CapturedScreen& s) { return s.Contains(gone); }, std::chrono::seconds(15));
  ASSERT_TRUE(screen.Contains(gone)) << screen.Dump();
  EXPECT_EQ(screen.TextAt(15, 3, static_cast<int>(gone.size())), gone);
  Leave(tmux);
}

// With the system clock at 18:12:50 UTC on 5 March 2024 (and running on),
// the page shows 10:12 in Los Angeles and 12:12 in Chicago, with the local
// times of the sun; when the minute turns the two rows say 10:13 and 12:13
// and nothing else of the page changes.
TEST_F(PlacePageTerminal, TheLocalTimesAreDrawnAgainAtTheMinute) {
  if (FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  TerminalOptions options;
  options.Environment = {"LD_PRELOAD=" + FakeTimeLibrary(), "FAKETIME=@2024-03-05 18:12:50",
                         "FAKETIME_DONT_FAKE_MONOTONIC=1"};
  if (const char* sanitizer = std::getenv("ASAN_OPTIONS")) {
    options.Environment.push_back(std::string("ASAN_OPTIONS=") + sanitizer + ":verify_asan_link_order=0");
  } else {
    options.Environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  }
  ProgramSession tmux(place, options);
  CapturedScreen before = LookUpW6(tmux);
  ASSERT_EQ(before.TextAt(12, 1, 80), "  Local time at the place: 10:12 PST (UTC-8), Tuesday" + std::string(27, ' '))
      << before.Dump();
  EXPECT_EQ(before.TextAt(13, 1, 80), "  Local time at the station: 12:12 CST (UTC-6), Tuesday" + std::string(25, ' '));
  EXPECT_EQ(before.TextAt(10, 1, 80),
            "  Sun at the place   (2024-03-05 UTC): rises 14:16 (06:16), sets 01:52 (17:52)  ");
  CapturedScreen after =
      tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("10:13 PST"); }, std::chrono::seconds(30));
  ASSERT_TRUE(after.Contains("Local time at the place: 10:13 PST (UTC-8), Tuesday")) << after.Dump();
  EXPECT_TRUE(after.Contains("Local time at the station: 12:13 CST (UTC-6), Tuesday")) << after.Dump();
  for (int row = 1; row <= 25; ++row) {
    if (row == 12 || row == 13) continue;
    EXPECT_EQ(after.TextAt(row, 1, 80), before.TextAt(row, 1, 80)) << row;
  }
  Leave(tmux);
}

// A page left waiting over 00:00 UTC shows the new day's sunrise and sunset
// as the minute turns, and wakes no sooner; so too past 2262, where a clock
// counted in nanoseconds would have wrapped round to 1816.
TEST_F(PlacePageTerminal, TheSunTimesMoveOnWithTheUtcDay) {
  if (FakeTimeLibrary().empty()) GTEST_SKIP() << "faketime is not installed";
  struct Case {
    const char* Clock;
    const char* Before;
    const char* After;
    const char* LocalAfter;
  };
  const Case cases[] = {
      {"@2024-03-05 23:59:50", "(2024-03-05 UTC)", "(2024-03-06 UTC)", "16:00 PST (UTC-8), Tuesday"},
      {"@9999-12-30 23:59:50", "(9999-12-30 UTC)", "(9999-12-31 UTC)", "16:00 PST (UTC-8), Thursday"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Clock);
    TerminalOptions options;
    options.Environment = {"LD_PRELOAD=" + FakeTimeLibrary(), std::string("FAKETIME=") + each.Clock,
                           "FAKETIME_DONT_FAKE_MONOTONIC=1", "TZ=UTC"};
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    options.Environment.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") +
                                  "verify_asan_link_order=0");
    ProgramSession tmux(place, options);
    CapturedScreen before = LookUpW6(tmux);
    ASSERT_EQ(before.TextAt(10, 22, 16), each.Before) << before.Dump();
    EXPECT_EQ(before.TextAt(11, 22, 16), each.Before) << before.Dump();
    CapturedScreen after =
        tmux.WaitFor([&](const CapturedScreen& s) { return s.Contains(each.After); }, std::chrono::seconds(30));
    ASSERT_EQ(after.TextAt(10, 22, 16), each.After) << after.Dump();
    EXPECT_EQ(after.TextAt(11, 22, 16), each.After) << after.Dump();
    EXPECT_TRUE(after.Contains(std::string("Local time at the place: ") + each.LocalAfter)) << after.Dump();
    // The sun rows hold the new day's times, as a page opened on it shows them.
    EXPECT_NE(after.TextAt(10, 1, 80), before.TextAt(10, 1, 80));
    for (int row : {1, 5, 7, 8, 15, 25}) EXPECT_EQ(after.TextAt(row, 1, 80), before.TextAt(row, 1, 80)) << row;
    Leave(tmux);
  }
}

}  // namespace tarvek
