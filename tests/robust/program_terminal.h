// trvmain and trvsetup in a real terminal, for the robustness tests: copies of
// the programs in a directory of their own, a working directory for them, and
// the shell's readings of the exit status and the terminal's settings.
#pragma once

#include <filesystem>
#include <string>

#include "tmux_session.h"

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
