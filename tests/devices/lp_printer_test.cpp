#include "system/devices/lp_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "runtime/console/console_errors.h"
#include "tests/support/process_group.h"

namespace tarvek {

namespace {

// A directory with a fake `lp` first on PATH.
class LpPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    directory = std::filesystem::temp_directory_path() / ("tarvek-lp-" + std::to_string(random()));
    std::filesystem::create_directories(directory);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    setenv("PATH", (directory.string() + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(directory);
  }
  // A fake `lp`; and a fake `lpoptions` that knows no queue, unless told
  // what to print for the default one.
  void FakeLp(const std::string& body, const std::string& options = "") {
    WriteScript("lp", body);
    WriteScript("lpoptions", options.empty() ? "exit 1" : "echo \"" + options + "\"");
  }
  void WriteScript(const std::string& name, const std::string& body) {
    std::ofstream script(directory / name);
    script << "#!/bin/sh\n" << body << "\n";
    script.close();
    chmod((directory / name).c_str(), 0755);
  }
  // The console's way of ending a job: ask again until lp has it all.
  static void FinishJob(LpPrinterSink& sink) {
    while (!sink.Finish()) {
    }
  }
  std::string Read(const std::string& name) {
    std::ifstream in(directory / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string FailureOf(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const ConsoleFailure& failure) {
      return failure.Message + " | " + failure.Location;
    }
    return "";
  }

  std::filesystem::path directory;
  std::string oldPath;
};

}  // namespace

TEST_F(LpPrinter, JobReachesLpAsUtf8Glyphs) {
  FakeLp("cat > '" + (directory / "job").string() + "'; echo \"$@\" > '" + (directory / "args").string() + "'");
  LpPrinterSink sink;
  sink.Write("Prefix \xc9\xcd\xbb \x18");
  sink.LineEnd();
  sink.FormFeed();
  sink.LineEnd();
  FinishJob(sink);
  // Every character is its glyph, the control byte 24 (an arrow) too; the
  // job's own line ends and form feed are control bytes.
  EXPECT_EQ(Read("job"), "Prefix \u2554\u2550\u2557 \u2191\r\n\f");
  EXPECT_EQ(Read("args"), "-t TARVEK beam heading list\n");
  // A second job starts a second lp.
  sink.Write("two");
  sink.LineEnd();
  FinishJob(sink);
  EXPECT_EQ(Read("job"), "two\r\n");
}

// Text never acts on the printer: each control byte (0 to 31, and 127) is
// its PC glyph, byte 0 a blank.
TEST_F(LpPrinter, ControlBytesInTextAreGlyphs) {
  FakeLp("cat > '" + (directory / "job").string() + "'");
  struct Case {
    char Byte;
    const char* Glyph;
  };
  for (Case c : {Case{'\x1b', "\u2190"}, Case{'\f', "\u2640"}, Case{'\r', "\u266a"}, Case{'\n', "\u25d9"},
                 Case{'\a', "\u2022"}, Case{'\t', "\u25cb"}, Case{'\b', "\u25d8"}, Case{'\x01', "\u263a"},
                 Case{'\x1f', "\u25bc"}, Case{'\x7f', "\u2302"}, Case{'\0', " "}}) {
    SCOPED_TRACE(int{c.Byte});
    LpPrinterSink sink;
    sink.Write(std::string("<") + c.Byte + ">");
    sink.LineEnd();
    FinishJob(sink);
    EXPECT_EQ(Read("job"), std::string("<") + c.Glyph + ">\r\n");
  }
}

// The form feed that ends the job's last page: a queue with a driver ends
// the page by itself (a form feed would add an empty sheet), a raw queue
// needs it. Form feeds between pages stay everywhere.
TEST_F(LpPrinter, LastFormFeedOnlyForQueuesWithoutADriver) {
  struct Case {
    const char* Name;
    std::string Options;  // what lpoptions prints; "" when it fails
    bool LastFormFeed;
  };
  for (const Case& c : {
           Case{"driver",
                "copies=1 device-uri=file:///x printer-make-and-model='Generic CUPS-PDF Printer (no options)' "
                "printer-state=3",
                false},
           Case{"raw queue", "copies=1 printer-info=raw printer-make-and-model='Local Raw Printer' printer-state=3",
                true},
           Case{"driver, sent raw", "printer-make-and-model='HP LaserJet' raw", true},
           Case{"no answer", "", true},
       }) {
    SCOPED_TRACE(c.Name);
    FakeLp("cat > '" + (directory / "job").string() + "'", c.Options);
    LpPrinterSink sink;
    sink.Write("page 1");
    sink.LineEnd();
    sink.FormFeed();
    sink.LineEnd();
    sink.Write("page 2");
    sink.LineEnd();
    sink.FormFeed();
    sink.LineEnd();
    FinishJob(sink);
    // A raw queue's job ends on its last form feed, with no line end after it.
    EXPECT_EQ(Read("job"), std::string("page 1\r\n\f\r\npage 2\r\n") + (c.LastFormFeed ? "\f" : ""));
  }
}

TEST_F(LpPrinter, LpEndedBySignalIsReportedWithTheSignal) {
  struct Case {
    const char* Lp;
    const char* Report;
  };
  for (const Case& c : {
           Case{"cat > /dev/null; kill -KILL $$", "Device fault | Printer: lp ended by signal 9 (Killed)"},
           Case{"cat > /dev/null; kill -SEGV $$", "Device fault | Printer: lp ended by signal 11 (Segmentation fault)"},
           Case{"cat > /dev/null; exit 3", "Device fault | Printer: lp failed with status 3"},
           // Killed before it read the whole job.
           Case{"kill -KILL $$", "Device fault | Printer: lp ended by signal 9 (Killed)"},
       }) {
    SCOPED_TRACE(c.Lp);
    FakeLp(c.Lp);
    LpPrinterSink sink;
    EXPECT_EQ(FailureOf([&] {
                for (int i = 0; i < 20000; ++i) {
                  sink.Write(std::string(100, 'x'));
                  sink.LineEnd();
                  while (!sink.Send()) {
                  }
                }
                FinishJob(sink);
              }),
              c.Report);
  }
}

// An lp that reads nothing holds the job back, but no call waits for it:
// the console decides how long to wait, and takes keys meanwhile.
TEST_F(LpPrinter, NoCallWaitsForAStuckLp) {
  FakeLp("sleep 30");
  LpPrinterSink sink;
  auto start = std::chrono::steady_clock::now();
  int refused = 0;
  for (int i = 0; i < 100000 && refused < 50; ++i) {
    sink.Write(std::string(100, 'x'));
    sink.LineEnd();
    if (!sink.Send()) ++refused;
  }
  EXPECT_EQ(refused, 50) << "the sink asks the caller to pause";
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(sink.Finish());
  sink.Withdraw();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(LpPrinter, NothingWrittenStartsNoJob) {
  FakeLp("touch '" + (directory / "started").string() + "'");
  LpPrinterSink sink;
  sink.Finish();
  EXPECT_FALSE(std::filesystem::exists(directory / "started"));
}

TEST_F(LpPrinter, FailingLpIsReportedInItsOwnWords) {
  FakeLp("cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1");
  LpPrinterSink sink;
  sink.Write("line");
  sink.LineEnd();
  EXPECT_EQ(FailureOf([&] { FinishJob(sink); }),
            "Device fault | Printer: lp: Error - no default destination available.");
}

TEST_F(LpPrinter, LpThatStopsReadingEndsTheJobWithItsMessage) {
  FakeLp("echo 'lp: Error - scheduler not responding.' >&2; exit 1");
  LpPrinterSink sink;
  std::string message = FailureOf([&] {
    for (int i = 0; i < 2000; ++i) {
      sink.Write(std::string(100, 'x'));
      while (!sink.Send()) {
      }
    }
    FinishJob(sink);
  });
  EXPECT_EQ(message, "Device fault | Printer: lp: Error - scheduler not responding.");
}

TEST_F(LpPrinter, MissingLpCommandSaysWhatToInstall) {
  setenv("PATH", directory.string().c_str(), 1);
  LpPrinterSink sink;
  EXPECT_EQ(FailureOf([&] { sink.Write("x"); }),
            "Device fault | Printer: no lp command; install the CUPS client (cups-client)");
}

TEST_F(LpPrinter, UnfinishedJobIsWithdrawn) {
  // This lp spools only what it has read to the end.
  FakeLp("data=$(cat); printf '%s' \"$data\" > '" + (directory / "job").string() + "'");
  {
    LpPrinterSink sink;
    sink.Write("half a listing");
    sink.LineEnd();
    while (!sink.Send()) {
    }
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "job"));
}

// Withdrawing ends lp and all it started, even when they ignore SIGTERM,
// within a moment.
TEST_F(LpPrinter, WithdrawEndsAnLpThatIgnoresSigterm) {
  FakeLp("trap '' TERM INT HUP; echo $$ > '" + (directory / "pid").string() + "'; sleep 30 & echo $! > '" +
         (directory / "child").string() + "'; wait");
  LpPrinterSink sink;
  sink.Write("x");
  sink.LineEnd();
  // Both have started once they have written their numbers down.
  int lp = 0, child = 0;
  for (int i = 0; i < 500 && (lp == 0 || child == 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lp = std::atoi(Read("pid").c_str());
    child = std::atoi(Read("child").c_str());
  }
  ASSERT_GT(lp, 0);
  ASSERT_GT(child, 0);
  auto start = std::chrono::steady_clock::now();
  sink.Withdraw();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(LiveProcessesInGroup(lp), 0) << "lp and the child it started are gone";
}

}  // namespace tarvek
