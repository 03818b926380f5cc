// trvmain in a real terminal while the print queue keeps it waiting: an `lp`
// that takes its time, or one that ignores SIGTERM and never ends by itself.
// Ctrl+C gives the break report, SIGTERM and SIGHUP end the program at once;
// in every case `lp` is ended with it and the terminal's settings come back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "process_group.h"
#include "program_terminal.h"

namespace fs = std::filesystem;

namespace {

struct Case {
  const char* Name;
  bool LpIgnoresSignals;  // ignores SIGTERM, SIGINT and SIGHUP, and sleeps long
  const char* Action;     // "C-c" typed, or the signal sent to trvmain: "TERM", "HUP", "QUIT"
  bool BreakReport;
  int Status;             // as the shell reports it
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

class PrintQueueWait : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_FAIL() << "tmux is needed for the terminal tests";
  }

  // A fake `lp` first on PATH: it notes its process id, reads the whole
  // job, notes that too, then sleeps; `lpoptions` knows no queue.
  void FakeLp(const ProgramPlace& place, bool ignoresSignals) {
    fs::path bin = place.Root / "lpbin";
    fs::create_directories(bin);
    std::string out = place.Out.string();
    std::ofstream lp(bin / "lp");
    lp << "#!/bin/sh\n"
       << (ignoresSignals ? "trap '' TERM INT HUP\n" : "")
       << "echo $$ > " << out << "/lp.pid\n"
       << "cat > /dev/null\n"
       << "echo read > " << out << "/lp.read\n"
       << "sleep " << (ignoresSignals ? 120 : 30) << "\n";
    lp.close();
    std::ofstream options(bin / "lpoptions");
    options << "#!/bin/sh\nexit 1\n";
    options.close();
    chmod((bin / "lp").c_str(), 0755);
    chmod((bin / "lpoptions").c_str(), 0755);
  }
};

}  // namespace

TEST_P(PrintQueueWait, LeftByCtrlCOrASignal) {
  const Case& c = GetParam();
  ProgramPlace place;
  place.WriteWork("TRVMAIN.CFG", ChicagoStation());
  place.CopyPrefixFile(30);
  FakeLp(place, c.LpIgnoresSignals);
  TmuxSession tmux(place.Work.string());
  place.SaveTerminalSettings(tmux);
  tmux.Type("PATH=" + (place.Root / "lpbin").string() + ":$PATH " + place.Program("trvmain"), true);
  int pid = ProgramPid(tmux, "trvmain");
  ASSERT_NE(pid, 0);

  tmux.WaitForText(".....Press any key to continue.....", std::chrono::seconds(15));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("EXIT to DOS").Contains("EXIT to DOS"));
  tmux.Keys({"Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Position paper in printer").Contains("Position paper in printer"));
  tmux.Keys({"x"});
  ASSERT_TRUE(tmux.WaitForText("Please stand by").Contains("Please stand by"));
  // The whole listing has gone to lp: the program now waits for lp to end.
  WaitForLine(tmux, place.Out / "lp.read");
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
  place.ReadStatusAndSettings(tmux);
  EXPECT_EQ(place.ReadOut("status"), "status=" + std::to_string(c.Status) + "\n");
  // After a hang-up the terminal counts as gone; how the program leaves it
  // then is the hang-up tests' concern.
  if (std::string(c.Action) != "HUP") {
    EXPECT_EQ(place.ReadOut("before"), place.ReadOut("after")) << "the terminal's settings are given back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintQueueWait,
    ::testing::Values(Case{"CtrlC", false, "C-c", true, 130}, Case{"CtrlCLpIgnoresSignals", true, "C-c", true, 130},
                      Case{"QuitLpIgnoresSignals", true, "QUIT", true, 130},
                      Case{"TerminateLpIgnoresSignals", true, "TERM", false, 143},
                      Case{"HangupLpIgnoresSignals", true, "HUP", false, 129}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });
