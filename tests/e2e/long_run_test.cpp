// trvmain's prefix lookup over a prefix location file of 200 million records
// (a sparse file: no disk, no memory), in a real terminal: Ctrl+C and the
// signals that end the program are answered in the middle of the run, not
// once the run is over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t Records = 200'000'000;

// Holes read as zeros; on a memory file system they take no pages either.
class SparsePrefixFile {
 public:
  SparsePrefixFile() {
    std::random_device random;
    fs::path directory = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path_ = directory / ("tarvek-long-run-" + std::to_string(random()) + ".dat");
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    made_ = fd >= 0 && ftruncate(fd, Records * 66) == 0;
    if (fd >= 0) close(fd);
  }
  ~SparsePrefixFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  SparsePrefixFile(const SparsePrefixFile&) = delete;
  SparsePrefixFile& operator=(const SparsePrefixFile&) = delete;

  bool Made() const { return made_; }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  bool made_ = false;
};

struct LongRunCase {
  std::string Name;
  int Signal;  // sent with kill; 0: Ctrl+C typed
};

void PrintTo(const LongRunCase& c, std::ostream* out) { *out << c.Name; }

using LongRun = TerminalTest<::testing::TestWithParam<LongRunCase>>;

}  // namespace

TEST_P(LongRun, SignalInTheMiddleOfTheLookupIsAnsweredAtOnce) {
  const LongRunCase& c = GetParam();
  SparsePrefixFile prefixes;
  ASSERT_TRUE(prefixes.Made()) << "cannot make a sparse file of " << Records << " records";
  ProgramPlace place;
  place.PutStation();
  fs::create_symlink(prefixes.Path(), place.Work / "QTH.DAT");
  ProgramSession tmux(place);
  int pid = tmux.Start("trvmain", {.Way = Launch::UnderBash});
  ASSERT_NE(pid, 0);
  ReachMainMenu(tmux);
  tmux.Keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Enter a prefix, 4 letters maximum").Contains("Enter a prefix"));
  // No record's prefix begins with W: the run hands no row to the screen.
  tmux.Type("w", true);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  if (c.Signal == 0) {
    tmux.Keys({"C-c"});
    CapturedScreen screen = tmux.WaitForText("*Break*", std::chrono::milliseconds(2000));
    ASSERT_TRUE(screen.Contains("*Break*")) << "Ctrl+C is answered during the run\n" << screen.Dump();
    tmux.WaitForText("Hit any key to return to system");
    tmux.Keys({"x"});
    EXPECT_TRUE(EndsWithin(pid, 5000));
    tmux.ExpectGivenBack("status=130\n");
  } else {
    ASSERT_EQ(kill(pid, c.Signal), 0);
    EXPECT_TRUE(EndsWithin(pid, 2000)) << c.Name << " is answered during the run";
    EXPECT_TRUE(EndsWithin(pid, 60000));
    tmux.ExpectGivenBack("status=" + std::to_string(128 + c.Signal) + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(CtrlCAndEndingSignals, LongRun,
                         ::testing::Values(LongRunCase{"CtrlC", 0}, LongRunCase{"SIGTERM", SIGTERM},
                                           LongRunCase{"SIGHUP", SIGHUP}, LongRunCase{"SIGUSR1", SIGUSR1}),
                         [](const ::testing::TestParamInfo<LongRunCase>& info) { return info.param.Name; });

}  // namespace tarvek
