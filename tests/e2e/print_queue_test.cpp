// trvmain in a real terminal while the print queue keeps it waiting: an `lp`
// that takes its time, or one that ignores SIGTERM and never ends by itself.
// Ctrl+C gives the break report, SIGTERM and SIGHUP end the program at once;
// in every case `lp` is ended with it and the terminal's settings come back.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

#include "tests/support/process_group.h"
#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace {

struct Case {
  const char* Name;
  bool LpIgnoresSignals;  // ignores SIGTERM, SIGINT and SIGHUP, and sleeps long
  const char* Action;     // "C-c" typed, or the signal sent to trvmain: "TERM", "HUP", "QUIT"
  bool BreakReport;
  int Status;  // as the shell reports it
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

class PrintQueueWait : public TerminalTest<::testing::TestWithParam<Case>> {
 protected:
  // A fake `lp` for PATH: it notes its process id, reads the whole job,
  // notes that too, then sleeps; `lpoptions` knows no queue.
  std::string FakeLp(const ProgramPlace& place, bool ignoresSignals) {
    std::string out = place.Out.string();
    return place.PutFakeLp(std::string(ignoresSignals ? "trap '' TERM INT HUP\n" : "") + "echo $$ > " + out +
                           "/lp.pid\ncat > /dev/null\necho read > " + out + "/lp.read\nsleep " +
                           (ignoresSignals ? "120" : "30") + "\n");
  }
};

}  // namespace

TEST_P(PrintQueueWait, LeftByCtrlCOrASignal) {
  const Case& c = GetParam();
  ProgramPlace place;
  place.PutStation();
  place.PutPrefixes(TwoPagesOfPrefixes);
  std::string lpFolder = FakeLp(place, c.LpIgnoresSignals);
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain", {.PathFirst = lpFolder});
  ASSERT_NE(pid, 0);

  tmux.WaitForText(".....Press any key to continue.....", std::chrono::seconds(15));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("EXIT to DOS").Contains("EXIT to DOS"));
  tmux.Keys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Position paper in printer").Contains("Position paper in printer"));
  tmux.Keys({"x"});
  ASSERT_TRUE(tmux.WaitForText("Please stand by").Contains("Please stand by"));
  // The whole listing has gone to lp: the program now waits for lp to end.
  tmux.WaitForLine(place.Out / "lp.read");
  ASSERT_EQ(place.ReadOut("lp.read"), "read\n");
  int lp = std::atoi(place.ReadOut("lp.pid").c_str());
  ASSERT_GT(lp, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GT(LiveProcessesInGroup(lp), 0) << "lp runs in a process group of its own";

  auto start = std::chrono::steady_clock::now();
  if (std::string(c.Action) == "C-c") {
    tmux.Keys({"C-c"});
  } else {
    int signal = std::string(c.Action) == "TERM" ? SIGTERM : std::string(c.Action) == "HUP" ? SIGHUP : SIGQUIT;
    ASSERT_EQ(kill(pid, signal), 0);
  }
  if (c.BreakReport) {
    CapturedScreen screen = tmux.WaitForText("Hit any key to return to system", std::chrono::seconds(3));
    EXPECT_TRUE(screen.Contains("*Break*")) << screen.Dump();
    EXPECT_FALSE(screen.Contains("Device fault")) << screen.Dump();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "the report comes at once";
    EXPECT_TRUE(GroupEndsWithin(lp, 3000)) << "lp is ended while the report waits for its key";
    tmux.Keys({"x"});
  }
  EXPECT_TRUE(EndsWithin(pid, 3000)) << "the program ends at once";
  EXPECT_TRUE(GroupEndsWithin(lp, 3000)) << "lp ends with the program";
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, "status=" + std::to_string(c.Status) + "\n");
  // After a hang-up the terminal counts as gone; how the program leaves it
  // then is the hang-up tests' concern.
  if (std::string(c.Action) != "HUP") {
    EXPECT_EQ(end.Before, end.After) << "the terminal's settings are given back";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintQueueWait,
                         ::testing::Values(Case{"CtrlC", false, "C-c", true, 130},
                                           Case{"CtrlCLpIgnoresSignals", true, "C-c", true, 130},
                                           Case{"QuitLpIgnoresSignals", true, "QUIT", true, 130},
                                           Case{"TerminateLpIgnoresSignals", true, "TERM", false, 143},
                                           Case{"HangupLpIgnoresSignals", true, "HUP", false, 129}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

namespace {

// From the start of trvmain to "Please stand by", the job handed to lp.
void StartHardCopy(TmuxSession& tmux) {
  ReachMainMenu(tmux);
  tmux.Keys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Position paper in printer").Contains("Position paper in printer"));
  tmux.Keys({"x"});
  ASSERT_TRUE(tmux.WaitForText("Please stand by").Contains("Please stand by"));
}

}  // namespace

// While lp takes its time, the program sleeps between its looks at lp, and
// keys typed at "Please stand by" are meant for no screen: they are dropped,
// not acted on by the menu that follows.
TEST(PrintQueueTakesItsTime, TheWaitSleepsAndKeysTypedMeanwhileAreDropped) {
  if (!TmuxSession::Available()) GTEST_FAIL() << "tmux is needed for the terminal tests";
  ProgramPlace place;
  place.PutStation();
  place.PutPrefixes(TwoPagesOfPrefixes);
  std::string out = place.Out.string();
  std::string lpFolder = place.PutFakeLp("cat > /dev/null\necho read > " + out + "/lp.read\nsleep 6\n");
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain", {.PathFirst = lpFolder});
  ASSERT_NE(pid, 0);
  StartHardCopy(tmux);
  tmux.WaitForLine(place.Out / "lp.read");

  // The doubling waits reach their longest within a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  long before = Wakeups(pid);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  long after = Wakeups(pid);
  ASSERT_GE(before, 0);
  ASSERT_GE(after, 0) << "the program still waits for lp";
  EXPECT_LE(after - before, 10) << "wakeups in 2 s of waiting for lp";

  // End and Enter would choose "EXIT to DOS" at the menu.
  tmux.Keys({"End", "Enter"});
  CapturedScreen menu = tmux.WaitForText("EXIT to DOS", std::chrono::seconds(10));
  ASSERT_TRUE(menu.Contains("Main Menu")) << menu.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(EndsWithin(pid, 0)) << "the keys typed while lp worked were acted on";
  EXPECT_EQ(HighlightedItem(tmux.Settled()), 1);
  tmux.Keys({"C-c"});
  tmux.WaitForText("Hit any key to return to system");
  tmux.Keys({"x"});
  EXPECT_TRUE(EndsWithin(pid, 3000));
}

// An lp that is killed is reported by its signal, and what it started in its
// process group is ended with it.
TEST(PrintQueueKilled, WhatLpStartedEndsWithIt) {
  if (!TmuxSession::Available()) GTEST_FAIL() << "tmux is needed for the terminal tests";
  ProgramPlace place;
  place.PutStation();
  place.PutPrefixes(TwoPagesOfPrefixes);
  std::string out = place.Out.string();
  std::string lpFolder = place.PutFakeLp("echo $$ > " + out + "/lp.pid\ncat > /dev/null\nsleep 120 &\necho $! > " +
                                         out + "/child.pid\nwait\n");
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain", {.PathFirst = lpFolder});
  ASSERT_NE(pid, 0);
  StartHardCopy(tmux);
  tmux.WaitForLine(place.Out / "child.pid");
  int lp = std::atoi(place.ReadOut("lp.pid").c_str());
  int child = std::atoi(place.ReadOut("child.pid").c_str());
  ASSERT_GT(lp, 0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(kill(lp, SIGKILL), 0);
  CapturedScreen report = tmux.WaitForText("Hit any key to return to system", std::chrono::seconds(5));
  EXPECT_TRUE(report.Contains("lp ended by signal 9")) << report.Dump();
  EXPECT_TRUE(GroupEndsWithin(lp, 3000)) << "what lp started is ended with it";
  EXPECT_TRUE(EndsWithin(child, 1000)) << "the child lp started is ended";
  tmux.Keys({"x"});
  EXPECT_TRUE(EndsWithin(pid, 3000));
}

}  // namespace tarvek
