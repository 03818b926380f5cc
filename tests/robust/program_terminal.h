// trvmain and trvsetup in a real terminal, for the robustness tests: copies of
// the programs in a directory of their own, a working directory for them, and
// the shell's readings of the exit status and the terminal's settings.
#pragma once

#include <termios.h>

#include <filesystem>
#include <string>

#include "tests/support/tmux_session.h"

// Prefix that runs a program as the user nobody with no groups.
inline constexpr const char* AsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Why programs cannot be run as nobody here ("" when they can).
std::string NobodyUnavailable();

class ProgramPlace {
 public:
  // Root (0755) holds bin/ with copies of the programs asked for, work/ (the
  // programs' working directory) and out/ (what the shell writes down).
  explicit ProgramPlace(bool withMain = true, bool withSetup = true);
  ~ProgramPlace();
  ProgramPlace(const ProgramPlace&) = delete;
  ProgramPlace& operator=(const ProgramPlace&) = delete;

  std::string Program(const std::string& name) const { return (Bin / name).string(); }
  void WriteWork(const std::string& name, const std::string& bytes, int mode = 0644) const;
  std::string ReadWork(const std::string& name) const;
  std::string ReadOut(const std::string& name) const;
  // The generated QTH.DAT into work/: its first records, or all of it for 0.
  void CopyPrefixFile(int records = 0) const;

  // Commands that run the program and write down the terminal's settings
  // before (out/before) and after it (out/after) and its exit status
  // (out/status, "status=N\n"), for sh -c or script -c.
  std::string Framed(const std::string& program) const;

  // Shell commands, typed with Enter; each waits for the file it writes.
  void SaveTerminalSettings(TmuxSession& tmux) const;    // out/before
  void ReadStatusAndSettings(TmuxSession& tmux) const;  // out/status ("status=N\n"), out/after

  std::filesystem::path Root, Bin, Work, Out;
};

// A station file of one record (Chicago), as trvsetup stores it.
std::string ChicagoStation();

// Waits until file holds a whole line.
void WaitForLine(TmuxSession& tmux, const std::filesystem::path& file);

// The process named name whose parent is the pane's shell; 0 when none comes within the time.
int ProgramPid(TmuxSession& tmux, const std::string& name);

// True once the process is gone (or a zombie nobody has reaped yet), waiting
// at most timeoutMs. signal: the signal that ended a zombie (0 for a normal
// end), -1 when the process had been reaped already.
bool EndsWithin(int pid, int timeoutMs, int* signal = nullptr);

// The process named name anywhere below the pane's shell (a program started
// through script or bash -c); 0 when none comes within the time.
int DescendantPid(TmuxSession& tmux, const std::string& name);

// Starts a program straight from the shell, as a user does, after the
// terminal's settings are written down; returns its process id.
int StartFromShell(TmuxSession& tmux, const ProgramPlace& place, const std::string& program);

// Starts a program through a non-interactive bash -c of ProgramPlace::Framed:
// unlike the interactive shell, it does not mend the settings of a program
// that a signal ended (and, unlike sh, it outlives a Ctrl+C the program
// takes). Returns the program's process id.
int StartUnderPlainShell(TmuxSession& tmux, const ProgramPlace& place, const std::string& program);

// The title screen's prompt, which trvmain's main menu follows.
inline const std::string TitlePrompt = ".....Press any key to continue.....";

// From trvmain's title screen to its main menu, highlight on item 1.
CapturedScreen ReachMainMenu(TmuxSession& tmux);

// The main-menu item (1 to 4) that carries the highlight bar; 0 unless
// exactly one does and the others show the window's colours.
int HighlightedItem(const CapturedScreen& screen);

bool SameCells(const CapturedScreen& a, const CapturedScreen& b, int fromRow = 1, int toRow = 25);

// The screen once it has stopped changing.
CapturedScreen Settled(TmuxSession& tmux);

// After a program started by StartUnderPlainShell has ended: the status
// is as expected, the settings are those from before, and the terminal's
// modes are as the shell expects them (ExpectCleanPrompt).
void ExpectTerminalGivenBack(TmuxSession& tmux, const ProgramPlace& place, const std::string& status);

// The interactive shell's next prompt is drawn in the terminal's own colours,
// with the cursor shown behind it.
void ExpectCleanPrompt(TmuxSession& tmux);

// How many times the process's threads have gone to sleep so far (their
// voluntary context switches, added up); -1 once it is gone.
long Wakeups(int pid);

// The settings of the terminal on the process's standard input, read from outside.
bool TerminalSettingsOf(int pid, termios& settings);
