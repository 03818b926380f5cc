// Runs a scenario of a console test in a forked child: as the user nobody, so
// that file modes count even when the tests run as root, under a file size
// limit, or on a full disk. The child's screen, outcome and files come back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/console/console_session.h"

namespace tarvek {

struct ChildRun {
  std::string Skipped;            // why the scenario could not run (no way to drop privileges); empty when it ran
  std::string Error;              // an exception that escaped the scenario, or how the child died
  int Status = -1;                // the program's exit status
  int Signal = 0;                 // the signal that ended the program, if any
  std::vector<std::string> Rows;  // the 25 screen rows as the scenario left them (PC bytes)
  std::map<std::string, std::string> Files;  // the working directory's files afterwards, by name

  // The first row that begins with text, or "" when none does.
  std::string RowStartingWith(const std::string& text) const;
  std::string Screen() const;  // every row, numbered, for failure messages
};

struct ChildLimits {
  bool AsNobody = false;            // drop to uid and gid 65534 with no groups (when running as root)
  std::int64_t FileSizeLimit = -1;  // RLIMIT_FSIZE in bytes; -1 none. SIGXFSZ is ignored then.
  // The working directory on a small disk of its own (a tmpfs in a private
  // mount namespace) that holds its files and is then filled to the last byte.
  bool FullDisk = false;
};

inline constexpr int NobodyId = 65534;

ChildRun RunInChild(const ChildLimits& limits, const std::function<ProgramOutcome()>& scenario);

}  // namespace tarvek
