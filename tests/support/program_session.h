// A program of a ProgramPlace in a real terminal (a private tmux server):
// started the way a test needs, its process id found, keys typed and the
// screen read back as TmuxSession does, and at its end the exit status and
// the terminal's settings (stty -g) before and after it, as a shell saw them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_place.h"
#include "tests/support/tmux_session.h"

namespace tarvek {

// How the program comes to run in the terminal.
enum class Launch {
  FromShell,       // typed at the pane's interactive shell, as a user does: a job of its own
  InPlaceOfShell,  // exec typed at the shell: the program is the pane's own process (tmux keeps its end)
  // bash -c typed at the shell: unlike the interactive shell it does not mend
  // the settings of a program that a signal ended, and (unlike sh) it
  // outlives a Ctrl+C the program takes.
  UnderBash,
  AsPaneCommand,  // sh -c as the pane's command in place of the shell, as tmux new-session runs one: no job control
  UnderScript,    // script -q -c typed at the shell: a terminal of script's own, no job control either
};

struct StartOptions {
  Launch Way = Launch::FromShell;
  bool AsNobody = false;    // as the user nobody with no groups (setpriv)
  long FileSizeLimit = -1;  // bytes a file it writes may grow to (prlimit --fsize); -1 no limit
  std::string PathFirst{};  // a folder searched before PATH (ProgramPlace::PutFakeLp's)
  std::string Input{};      // a file for standard input instead of the terminal
  std::string Arguments{};  // the program's arguments, as the shell takes them ("--km")
};

// Why programs cannot be run as nobody here ("" when they can).
std::string NobodyUnavailable();

struct TerminalOptions {
  // NAME=value for the terminal's shell, after the defaults: no NO_COLOR and
  // no COLORTERM, so that the programs draw in the 16 colours of the palette.
  std::vector<std::string> Environment{};
  int Columns = 80;
  int Rows = 25;
};

// What is known of a run that has ended.
struct ProgramEnd {
  std::string Status;  // "status=N\n", N as the shell reports it (128 + the signal that ended it)
  std::string Before;  // stty -g before the program
  std::string After;   // stty -g after it ("" for a program in place of the shell: none is left to read it)
};

class ProgramSession : public TmuxSession {
 public:
  // The terminal's shell starts in place.Work.
  explicit ProgramSession(const ProgramPlace& place, const TerminalOptions& options = {});

  // Starts program (a name in place.Bin, or a path) once the terminal's
  // settings are written down, and returns its process id; 0 when none
  // comes within 10 seconds or the run has ended before it was seen.
  int Start(const std::string& program, const StartOptions& options = {});

  // Once the program has ended: what the shell wrote down (one started from
  // the shell gets them read by the shell, so it must have ended already),
  // or for a program in place of the shell how the process ended.
  ProgramEnd End();

  // End(), and the run ended with status, the settings as they were before,
  // and the shell's next prompt in the terminal's own colours.
  void ExpectGivenBack(const std::string& status);

  // The interactive shell's next prompt is drawn in the terminal's own colours,
  // with the cursor shown behind it.
  void ExpectCleanPrompt();

  // Waits until file holds a whole line.
  void WaitForLine(const std::filesystem::path& file);

 private:
  const ProgramPlace& place_;
  Launch way_ = Launch::FromShell;
  int pid_ = 0;
};

// The fixture of the terminal tests: each fails at once where there is no tmux.
template <class Base = ::testing::Test>
class TerminalTest : public Base {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_FAIL() << "tmux is needed for the terminal tests";
  }
};

}  // namespace tarvek
