#include "lp_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "console_errors.h"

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
  void FakeLp(const std::string& body) {
    std::ofstream script(directory / "lp");
    script << "#!/bin/sh\n" << body << "\n";
    script.close();
    chmod((directory / "lp").c_str(), 0755);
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

TEST_F(LpPrinter, JobReachesLpAsUtf8WithItsControlCharacters) {
  FakeLp("cat > '" + (directory / "job").string() + "'; echo \"$@\" > '" + (directory / "args").string() + "'");
  LpPrinterSink sink;
  sink.Write("Prefix \xc9\xcd\xbb \x18\r\n");
  sink.Write("\f\r\n");
  sink.Finish();
  // Only characters above 127 change; control characters pass as they are.
  EXPECT_EQ(Read("job"), "Prefix \u2554\u2550\u2557 \x18\r\n\f\r\n");
  EXPECT_EQ(Read("args"), "-t TARVEK beam heading list\n");
  // A second job starts a second lp.
  sink.Write("two\r\n");
  sink.Finish();
  EXPECT_EQ(Read("job"), "two\r\n");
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
  sink.Write("line\r\n");
  EXPECT_EQ(FailureOf([&] { sink.Finish(); }), "Device fault | Printer: lp: Error - no default destination available.");
}

TEST_F(LpPrinter, LpThatStopsReadingEndsTheJobWithItsMessage) {
  FakeLp("echo 'lp: Error - scheduler not responding.' >&2; exit 1");
  LpPrinterSink sink;
  std::string message = FailureOf([&] {
    for (int i = 0; i < 2000; ++i) sink.Write(std::string(100, 'x'));
    sink.Finish();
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
    sink.Write("half a listing\r\n");
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "job"));
}
