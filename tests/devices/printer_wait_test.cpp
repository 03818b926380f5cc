// The console waiting for `lp`, on the scripted console: while lp takes the
// job (or does not), Ctrl+Break and the terminating signals are taken as at
// any other wait, and lp is ended with the job withdrawn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "runtime/console/console.h"
#include "system/devices/lp_printer.h"
#include "tests/support/console_test.h"
#include "tests/support/fake_lp.h"
#include "tests/support/process_group.h"

namespace tarvek {

namespace {

class PrinterWait : public ConsoleTest {
 protected:
  void TearDown() override {
    ConsoleTest::TearDown();
    if (!oldPath_.empty()) setenv("PATH", oldPath_.c_str(), 1);
  }

  // The console prints through a fake `lp` of the given body; `lpoptions`
  // knows no queue.
  void UseLp(const std::string& body) {
    std::filesystem::path bin = workDirectory / "bin";
    WriteFakeLp(bin, "echo $$ > '" + (workDirectory / "lp.pid").string() + "'\n" + body + "\n");
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "/usr/bin:/bin";
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);

    StopConsole(true);
    auto scripted = std::make_unique<ScriptedBackend>();
    backend = scripted.get();
    printer = nullptr;
    ConsoleParts parts;
    parts.Backend = std::move(scripted);
    parts.Printer = std::make_unique<LpPrinterSink>();
    StartConsole("TRVTEST", std::move(parts));
  }

  // The fake lp's process id, once it has written it down.
  int LpPid() {
    for (int i = 0; i < 500; ++i) {
      int pid = std::atoi(ReadFile("lp.pid").c_str());
      if (pid > 0) return pid;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  // True when no process of lp's group is left running (lp leads a group of its own).
  static bool LpGroupGone(int lp) { return LiveProcessesInGroup(lp) == 0; }

  std::string oldPath_;
};

// A listing of many lines, then the end of the job.
void PrintJob(int lines) {
  for (int i = 0; i < lines; ++i) PrintText(Target::Printer, std::string(70, 'x'), WithLineEnd);
  FinishPrinting();
}

}  // namespace

TEST_F(PrinterWait, SignalsEndTheWaitForLp) {
  struct Case {
    const char* Name;
    const char* Lp;
    int Lines;
    ConsoleEvent Event;
    int Status;
  };
  for (const Case& c : {
           // lp has the whole job and takes its time to hand it on.
           Case{"slow lp, Ctrl+Break", "cat > /dev/null; sleep 8", 10, ConsoleEvent::Break, 130},
           Case{"slow lp, SIGTERM", "cat > /dev/null; sleep 8", 10, ConsoleEvent::Terminate, 143},
           // lp ignores SIGTERM and never reads: the job fills its input.
           Case{"stuck lp, Ctrl+Break", "trap '' TERM INT HUP; sleep 8", 100000, ConsoleEvent::Break, 130},
           Case{"stuck lp, hang-up", "trap '' TERM INT HUP; sleep 8", 100000, ConsoleEvent::Hangup, 129},
       }) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(workDirectory / "lp.pid");
    UseLp(c.Lp);
    Pause(300);
    Signal(c.Event);
    Type("x");  // the break report's key
    auto start = std::chrono::steady_clock::now();
    ProgramOutcome outcome = RunBody([&] { PrintJob(c.Lines); });
    int lp = LpPid();
    ASSERT_GT(lp, 0);
    if (c.Event == ConsoleEvent::Break) {
      // The report has waited for its key; the program has not ended yet.
      EXPECT_TRUE(LpGroupGone(lp)) << "lp is ended before the break report waits";
      EXPECT_EQ(TrimTrailing(Row(2)), "Hit any key to return to system");
    }
    StopConsole(false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "nobody waited for lp";
    EXPECT_EQ(outcome.Status, c.Status);
    EXPECT_TRUE(LpGroupGone(lp)) << "lp and its children are ended";
  }
}

}  // namespace tarvek
