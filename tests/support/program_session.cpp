/*
 * Runs a program in a tmux pane and collects its end through small files in the place's out
 * folder. Start builds a shell command for the chosen launch, sends it to the pane and polls /proc
 * until the program shows up. End then waits for the files "status" and "after", or asks about the
 * pane's own process when the program replaced the shell. The launch kind and pid remembered by
 * Start decide how End works, so Start has to come first.
 */
#include "tests/support/program_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/process_reading.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> TerminalEnvironment(const TerminalOptions& options) {
  std::vector<std::string> environment = {"NO_COLOR=", "COLORTERM="};
  environment.insert(environment.end(), options.Environment.begin(), options.Environment.end());
  return environment;
}

// The closing newline shows that the writer has finished its line; a file that exists but is still
// empty or half written does not count.
bool HoldsLine(const fs::path& file) {
  std::string text = ReadWholeFile(file);
  return !text.empty() && text.back() == '\n';
}

// "status=N\n" for the pane's own process once it has ended. It is tmux's
// child: a zombie that keeps its wait status until tmux reaps it (which it
// may never do), and then tmux keeps how it ended.
std::string StatusOfPaneProcess(TmuxSession& tmux, int pid) {
  int number = -1;
  tmux.WaitFor([&](const CapturedScreen&) {
    // A wait status of 9 becomes 128 + 9 = 137, as a shell reports SIGKILL, and 768 becomes exit
    // status 3.
    if (int wait = ZombieWaitStatus(pid); wait >= 0) {
      number = WIFSIGNALED(wait) ? 128 + WTERMSIG(wait) : WEXITSTATUS(wait);
      return true;
    }
    // Asked when no zombie is there, either because the process still runs or because tmux has
    // reaped it. "9:" means signal 9 and gives 137, ":3" gives 3, and a bare ":" means it has not
    // ended yet, so the wait goes on.
    std::string kept = tmux.Tmux({"display-message", "-p", "#{pane_dead_signal}:#{pane_dead_status}"});
    std::size_t colon = kept.find(':');
    if (colon == std::string::npos || kept == ":\n") return false;
    number = colon > 0 ? 128 + std::atoi(kept.c_str()) : std::atoi(kept.c_str() + 1);
    return true;
  });
  return number < 0 ? "" : "status=" + std::to_string(number) + "\n";
}

}  // namespace

std::string NobodyUnavailable() {
  if (geteuid() != 0) return "the tests do not run as root, so they cannot run a program as nobody";
  if (access("/usr/bin/setpriv", X_OK) != 0 && access("/bin/setpriv", X_OK) != 0) return "setpriv is not installed";
  return "";
}

// The place is kept by reference and must outlive the session.
ProgramSession::ProgramSession(const ProgramPlace& place, const TerminalOptions& options)
    : TmuxSession(place.Work.string(), TerminalEnvironment(options), options.Columns, options.Rows), place_(place) {}

int ProgramSession::Start(const std::string& program, const StartOptions& options) {
  way_ = options.Way;
  pid_ = 0;
  // Files of an earlier run would satisfy the waits below and in End at once, with old contents.
  for (const char* name : {"before", "status", "after"}) fs::remove(place_.Out / name);
  const std::string out = place_.Out.string();
  const std::string path = program.find('/') == std::string::npos ? place_.Program(program) : program;

  std::string environment = options.PathFirst.empty() ? "" : "PATH=" + options.PathFirst + ":$PATH ";
  std::string run;
  // setpriv and prlimit each replace themselves with the command that follows, so the process ends
  // up under the program's own name, which the search below relies on.
  if (options.AsNobody) run += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  if (options.FileSizeLimit >= 0) run += "prlimit --fsize=" + std::to_string(options.FileSizeLimit) + " ";
  run += path;
  if (!options.Arguments.empty()) run += " " + options.Arguments;
  if (!options.Input.empty()) run += " < " + options.Input;
  // The parts are joined with ';' so that the later ones run even when the program fails, and $?
  // is read directly after it. "after" comes last, which lets End take it as the sign that
  // everything is written. The launches below put this text in single quotes, leaving $? and $PATH
  // to the inner shell, so the input and arguments must hold no single quote.
  const std::string framed = "stty -g > " + out + "/before; " + environment + run + "; echo status=$? > " + out +
                             "/status; stty -g > " + out + "/after";

  if (way_ == Launch::InPlaceOfShell || way_ == Launch::AsPaneCommand) {
    // Without this the pane would close together with its process, and its final status and screen
    // could no longer be asked for.
    Tmux({"set-option", "-g", "remain-on-exit", "on"});
  }
  switch (way_) {
    case Launch::FromShell:
    case Launch::InPlaceOfShell:
      Type("stty -g > " + out + "/before", true);
      // The program may change the terminal's settings, so it is not typed until the earlier ones
      // are on file.
      WaitForLine(place_.Out / "before");
      Type(environment + (way_ == Launch::InPlaceOfShell ? "exec " : "") + run, true);
      break;
    case Launch::UnderBash: Type("bash -c '" + framed + "'", true); break;
    case Launch::AsPaneCommand: Tmux({"respawn-pane", "-k", "sh -c '" + framed + "'"}); break;
    case Launch::UnderScript: Type("script -q -c '" + framed + "' /dev/null", true); break;
  }

  // The kernel keeps the first 15 bytes of a program's name.
  const std::string name = fs::path(path).filename().string().substr(0, 15);
  const bool framedRun = way_ != Launch::FromShell && way_ != Launch::InPlaceOfShell;
  const int top = ShellPid();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    // The search includes top itself, which is how a program that replaced the shell is found.
    pid_ = ProcessBelow(top, name);
    if (pid_ != 0) return pid_;
    // A short run can begin and end between two polls. Framed runs write "status" by themselves,
    // so its presence ends the search early; in the other launches nothing writes it before End.
    if (framedRun && fs::exists(place_.Out / "status")) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

ProgramEnd ProgramSession::End() {
  ProgramEnd end;
  const std::string out = place_.Out.string();
  if (way_ == Launch::InPlaceOfShell) {
    end.Status = StatusOfPaneProcess(*this, pid_);
    end.Before = place_.ReadOut("before");
    return end;
  }
  // $? belongs to the shell's last command, so nothing else may be run at the prompt between the
  // program's end and this line.
  if (way_ == Launch::FromShell) Type("echo status=$? > " + out + "/status; stty -g > " + out + "/after", true);
  WaitForLine(place_.Out / "after");
  end.Status = place_.ReadOut("status");
  end.Before = place_.ReadOut("before");
  end.After = place_.ReadOut("after");
  return end;
}

void ProgramSession::ExpectGivenBack(const std::string& status) {
  ProgramEnd end = End();
  EXPECT_EQ(end.Status, status);
  EXPECT_FALSE(end.Before.empty());
  EXPECT_EQ(end.Before, end.After) << "the terminal's settings are given back";
  ExpectCleanPrompt();
}

void ProgramSession::ExpectCleanPrompt() {
  // The shell's next prompt, "$ " with the cursor behind it.
  CapturedScreen screen =
      WaitFor([](const CapturedScreen& s) { return s.CursorColumn == 3 && s.TextAt(s.CursorRow, 1, 2) == "$ "; });
  ASSERT_EQ(screen.TextAt(screen.CursorRow, 1, 2), "$ ") << screen.Dump();
  EXPECT_TRUE(screen.CursorVisible) << "the cursor is shown again";
  const CapturedCell& prompt = screen.At(screen.CursorRow, 1);
  // -1 stands for the terminal's default colour, as opposed to one the program set and left
  // behind.
  EXPECT_EQ(prompt.Foreground, -1) << "the colours are reset\n" << screen.Dump();
  EXPECT_EQ(prompt.Background, -1) << "the colours are reset\n" << screen.Dump();
}

// Gives up silently after 10 seconds; the caller notices from the missing or incomplete contents.
void ProgramSession::WaitForLine(const fs::path& file) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!HoldsLine(file) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace tarvek
