// Ctrl+Z where no shell does job control: the terminal started the program
// itself (tmux new-session 'trvmain', script -c trvmain, xterm -e, ssh -t),
// or the shell that started it is gone. The stop cannot happen there, so the
// terminal stays the program's, raw, and the screen stays right.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tests/support/process_reading.h"
#include "tests/support/program_session.h"
#include "tests/support/trvmain_screen.h"

namespace tarvek {

namespace {

bool Raw(const termios& settings) { return (settings.c_lflag & (ICANON | ECHO)) == 0; }

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct NoJobControlCase {
  std::string Name;
  std::string Program;
  bool ThroughScript;  // script -q -c in the shell; otherwise the pane's own command, as tmux new-session runs it
};

void PrintTo(const NoJobControlCase& c, std::ostream* out) { *out << c.Name; }

using NoJobControl = TerminalTest<::testing::TestWithParam<NoJobControlCase>>;

}  // namespace

TEST_P(NoJobControl, CtrlZLeavesTheTerminalRawAndTheScreenRight) {
  const NoJobControlCase& c = GetParam();
  ProgramPlace place;
  if (c.Program == "trvmain") place.PutStation();
  ProgramSession tmux(place);
  // The settings before and after are read by a shell in the same terminal, with no job control either.
  int pid = tmux.Start(c.Program, {.Way = c.ThroughScript ? Launch::UnderScript : Launch::AsPaneCommand});
  ASSERT_NE(pid, 0);

  termios settings{};
  if (c.Program == "trvmain") {
    ASSERT_EQ(HighlightedItem(ReachMainMenu(tmux)), 1);
    CapturedScreen menu = tmux.Settled();
    std::filesystem::path output = place.Out / "output";
    tmux.Tmux({"pipe-pane", "-O", "cat > " + output.string()});
    tmux.WaitFor([&](const CapturedScreen&) { return std::filesystem::exists(output); });
    tmux.Keys({"C-z"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(TerminalSettingsOf(pid, settings));
    EXPECT_TRUE(Raw(settings)) << "the terminal is the program's again";
    // A stop that cannot happen is not tried: nothing is given back and drawn again.
    EXPECT_EQ(std::filesystem::file_size(output), 0u) << "Ctrl+Z is ignored";
    CapturedScreen after = tmux.Settled();
    EXPECT_TRUE(SameCells(after, menu)) << "the menu stays as it was\n" << after.Dump();
    EXPECT_FALSE(after.CursorVisible);
    tmux.Keys({"Down"});
    CapturedScreen moved = tmux.WaitFor([](const CapturedScreen& s) { return HighlightedItem(s) == 2; });
    EXPECT_EQ(HighlightedItem(moved), 2) << "keys reach the program at once\n" << moved.Dump();
    tmux.Keys({"Escape"});
    tmux.WaitForText("Do you wish to exit? (Y/N)");
    tmux.Type("y");
  } else {
    tmux.WaitFor([](const CapturedScreen& s) { return s.TextAt(8, 7, 6) == "Name? " && s.CursorVisible; });
    tmux.Type("Jo");
    ASSERT_TRUE(tmux.WaitForText("Name? Jo").Contains("Name? Jo"));
    tmux.Keys({"C-z"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(TerminalSettingsOf(pid, settings));
    EXPECT_TRUE(Raw(settings)) << "the terminal is the program's again";
    tmux.Keys({"Left"});
    tmux.Type("x");
    CapturedScreen edited = tmux.WaitForText("Name? Jxo");
    EXPECT_TRUE(edited.Contains("Name? Jxo")) << "the arrow key edits the line\n" << edited.Dump();
    EXPECT_FALSE(edited.Contains("^[")) << "nothing is echoed\n" << edited.Dump();
    tmux.Keys({"C-c"});
    tmux.WaitForText("Hit any key to return to system");
    tmux.Type("x");
  }
  EXPECT_TRUE(EndsWithin(pid, 5000));
  ProgramEnd end = tmux.End();
  EXPECT_EQ(end.Status, c.Program == "trvmain" ? "status=0\n" : "status=130\n");
  EXPECT_FALSE(end.Before.empty());
  EXPECT_EQ(end.Before, end.After) << "the terminal's settings are given back";
}

INSTANTIATE_TEST_SUITE_P(TerminalStartsTheProgram, NoJobControl,
                         ::testing::Values(NoJobControlCase{"TrvmainAsThePanesCommand", "trvmain", false},
                                           NoJobControlCase{"TrvmainUnderScript", "trvmain", true},
                                           NoJobControlCase{"TrvsetupUnderScript", "trvsetup", true}),
                         [](const ::testing::TestParamInfo<NoJobControlCase>& info) { return info.param.Name; });

namespace {

// trvmain on a pseudo-terminal of the test's own, the foreground process
// group of that terminal's session, whose parent has ended: nobody is left
// who could continue it, so the system ignores a stop sent to it. The test
// is the program's parent from then on (a subreaper) and takes its status.
class OrphanedTrvmain {
 public:
  explicit OrphanedTrvmain(const ProgramPlace& place) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    std::string slave = ptsname(master_);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    tcgetattr(master_, &Original);
    int pidPipe[2];
    if (pipe2(pidPipe, O_CLOEXEC) != 0) return;
    std::string program = place.Program("trvmain");
    std::string work = place.Work.string();
    char term[] = "TERM=xterm-256color";
    char* environment[] = {term, nullptr};
    char name[] = "trvmain";
    char* arguments[] = {name, nullptr};

    leader_ = fork();
    if (leader_ == 0) {
      // The session's leader holds the terminal for the whole test.
      setsid();
      int terminal = open(slave.c_str(), O_RDWR);
      pid_t middle = fork();
      if (middle == 0) {
        pid_t child = fork();
        if (child == 0) {
          setpgid(0, 0);
          signal(SIGTTOU, SIG_IGN);
          tcsetpgrp(terminal, getpid());
          signal(SIGTTOU, SIG_DFL);
          for (int fd = 0; fd < 3; ++fd) dup2(terminal, fd);
          if (chdir(work.c_str()) == 0) execve(program.c_str(), arguments, environment);
          _exit(127);
        }
        ssize_t ignored = write(pidPipe[1], &child, sizeof child);
        (void)ignored;
        _exit(0);  // the program's group is left without a parent in the session
      }
      waitpid(middle, nullptr, 0);
      while (true) pause();
    }
    close(pidPipe[1]);
    if (read(pidPipe[0], &pid_, sizeof pid_) != sizeof pid_) pid_ = 0;
    close(pidPipe[0]);
    reader_ = std::thread([this] {
      char buffer[4096];
      ssize_t got;
      while ((got = read(master_, buffer, sizeof buffer)) > 0) {
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(got));
      }
    });
  }

  ~OrphanedTrvmain() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (leader_ > 0) {
      kill(leader_, SIGKILL);
      waitpid(leader_, nullptr, 0);
    }
    if (reader_.joinable()) {
      // The last slave is closed with the leader: the read ends.
      reader_.join();
    }
    if (master_ >= 0) close(master_);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  OrphanedTrvmain(const OrphanedTrvmain&) = delete;
  OrphanedTrvmain& operator=(const OrphanedTrvmain&) = delete;

  int Pid() const { return pid_; }

  void Type(const std::string& bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }

  std::size_t OutputSize() {
    std::lock_guard lock(mutex_);
    return output_.size();
  }

  // True once text has come out after the first from bytes.
  bool WaitForOutput(const std::string& text, std::size_t from = 0, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard lock(mutex_);
        if (output_.size() > from && output_.find(text, from) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  termios Settings() const {
    termios settings{};
    tcgetattr(master_, &settings);
    return settings;
  }

  // The program's wait status; -1 when it does not end within the time.
  int Wait(int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  termios Original{};

 private:
  int master_ = -1;
  pid_t leader_ = 0;
  pid_t pid_ = 0;
  bool ended_ = false;
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

}  // namespace

TEST(OrphanedProcessGroup, StopThatCannotHappenTakesTheTerminalBackAndRepaints) {
  ProgramPlace place;
  place.PutStation();
  OrphanedTrvmain program(place);
  ASSERT_GT(program.Pid(), 0);
  ASSERT_TRUE(program.WaitForOutput("Press any key to continue", 0, 15000));
  program.Type("\r");
  ASSERT_TRUE(program.WaitForOutput("EXIT to DOS"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Raw(program.Settings()));

  std::size_t before = program.OutputSize();
  ASSERT_EQ(kill(program.Pid(), SIGTSTP), 0);
  EXPECT_TRUE(program.WaitForOutput("EXIT to DOS", before, 3000)) << "the menu is drawn again at once";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(ProcessState(program.Pid()), 'T') << "the program is not stopped";
  EXPECT_TRUE(Raw(program.Settings())) << "the terminal is the program's again";

  program.Type("\x1b");
  ASSERT_TRUE(program.WaitForOutput("Do you wish to exit? (Y/N)", before));
  program.Type("y");
  int status = program.Wait(5000);
  ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(SameSettings(program.Settings(), program.Original)) << "the terminal's settings are given back";
}

}  // namespace tarvek
