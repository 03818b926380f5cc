// trvmain and trvsetup left waiting for a key in a real terminal: the program
// sleeps until a key, a signal or its own deadline comes, so it wakes at most
// once a second (counted as the times its threads went to sleep).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace {

constexpr int SampleSeconds = 3;

struct WaitCase {
  std::string Name;
  std::string Program;
  std::function<void(TmuxSession&)> Reach;  // from the program's start to the wait
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.Name; }

void AtMenu(TmuxSession& tmux) { ReachMainMenu(tmux); }

void AtExitQuestion(TmuxSession& tmux) {
  ReachMainMenu(tmux);
  tmux.Keys({"Escape"});
  tmux.WaitForText("Do you wish to exit? (Y/N)");
}

void AtListingPanel(TmuxSession& tmux) {
  ReachMainMenu(tmux);
  tmux.Keys({"Enter"});
  tmux.WaitForText("All ranges given in statute miles");
}

void AtListingPage(TmuxSession& tmux) {
  AtListingPanel(tmux);
  tmux.Keys({"Enter"});
  tmux.WaitFor(
      [](const CapturedScreen& s) { return s.TextAt(3, 3, 6) == "Prefix" && s.TextAt(25, 22, 35) == TitlePrompt; });
}

void AtPrefixQuestion(TmuxSession& tmux) {
  ReachMainMenu(tmux);
  tmux.Keys({"Down", "Down", "Enter"});
  tmux.WaitForText("Enter a prefix, 4 letters maximum");
}

// The page of one place, whose local times are drawn again each minute.
void AtPlacePage(TmuxSession& tmux) {
  AtPrefixQuestion(tmux);
  tmux.Type("w6", true);
  tmux.WaitFor(
      [](const CapturedScreen& s) { return s.Contains("Local time at the station: ") && s.Contains(TitlePrompt); });
}

void AtBreakReport(TmuxSession& tmux) {
  ReachMainMenu(tmux);
  tmux.Keys({"C-c"});
  tmux.WaitForText("Hit any key to return to system");
}

void AtNameQuestion(TmuxSession& tmux) {
  tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(8, 7, 6) == "Name? " && s.CursorVisible; });
}

void AtConfirmation(TmuxSession& tmux) {
  AtNameQuestion(tmux);
  tmux.Type("Op\rW9XYZ\rChicago\rIL\rUSA\r41.93\r87.82\r");
  tmux.WaitForText("Is this information correct (Y/N)? ");
}

using IdleWakeups = TerminalTest<::testing::TestWithParam<WaitCase>>;

}  // namespace

TEST_P(IdleWakeups, WaitingForAKeyWakesAtMostOnceASecond) {
  const WaitCase& c = GetParam();
  ProgramPlace place;
  place.PutStation();
  place.PutPrefixes(TwoPagesOfPrefixes);
  place.PutZones();
  ProgramSession tmux(place);
  int pid = tmux.Start(c.Program);
  ASSERT_NE(pid, 0);
  c.Reach(tmux);
  // What a key or a frame has set going (a tone's end, the sound device) comes to rest first.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  long before = Wakeups(pid);
  std::this_thread::sleep_for(std::chrono::seconds(SampleSeconds));
  long after = Wakeups(pid);
  ASSERT_GE(before, 0);
  ASSERT_GE(after, 0) << "the program is still waiting";
  EXPECT_LE(after - before, SampleSeconds) << "wakeups in " << SampleSeconds << " s of waiting";
  tmux.Keys({"C-c"});
}

INSTANTIATE_TEST_SUITE_P(EveryWaitForAKey, IdleWakeups,
                         ::testing::Values(WaitCase{"MainMenu", "trvmain", AtMenu},
                                           WaitCase{"ExitQuestion", "trvmain", AtExitQuestion},
                                           WaitCase{"ListingPanel", "trvmain", AtListingPanel},
                                           WaitCase{"ListingPage", "trvmain", AtListingPage},
                                           WaitCase{"PrefixQuestion", "trvmain", AtPrefixQuestion},
                                           WaitCase{"PlacePage", "trvmain", AtPlacePage},
                                           WaitCase{"BreakReport", "trvmain", AtBreakReport},
                                           WaitCase{"SetupNameQuestion", "trvsetup", AtNameQuestion},
                                           WaitCase{"SetupConfirmation", "trvsetup", AtConfirmation}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.Name; });

}  // namespace tarvek
