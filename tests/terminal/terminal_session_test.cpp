// Taking over the terminal either works whole or leaves the process as it was.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <system_error>

#include "system/terminal/terminal_backend.h"

namespace tarvek {

namespace {

// Runs body in a child process with standard input and output on /dev/null
// (no terminal); its exit status.
template <typename Body>
int InChildWithoutTerminal(Body body) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void (*Disposition(int signalNumber))(int) {
  struct sigaction action {};
  sigaction(signalNumber, nullptr, &action);
  return action.sa_handler;
}

}  // namespace

// A terminal whose settings cannot be read is refused with the reason, and
// no handler of the session is left behind.
TEST(TerminalSession, RefusedTakeOverLeavesTheProcessAsItWas) {
  int status = InChildWithoutTerminal([] {
    // As the process had them (a sanitizer keeps its own for SIGSEGV).
    const std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGSEGV, SIGUSR1};
    std::vector<void (*)(int)> before;
    for (int s : signals) before.push_back(Disposition(s));
    try {
      TerminalBackend backend;
      return 1;  // taken over without a terminal
    } catch (const std::system_error& failure) {
      if (failure.code().value() != ENOTTY) return 2;
    }
    for (std::size_t i = 0; i < signals.size(); ++i) {
      if (Disposition(signals[i]) != before[i]) return 3;
    }
    return 0;
  });
  EXPECT_EQ(status, 0) << "1: taken over; 2: another reason; 3: a handler left behind";
}

}  // namespace tarvek
