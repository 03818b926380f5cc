// Running a helper program of the tests (tmux, lpstat, pdfinfo ...) and
// taking what it printed.
#pragma once

#include <string>
#include <vector>

namespace tarvek {

enum class CommandOutput {
  Printed,    // what it writes to stdout and stderr is returned
  OutOnly,    // stdout is returned, stderr goes where the tests' goes
  Discarded,  // both go to /dev/null: no pipe is left open (a server it starts would hold one)
};

// Runs the command (looked up on PATH) with stdin from /dev/null and waits
// for it. status: its exit status, -1 when it could not be started or did
// not exit; on a failed start the text says why.
std::string RunCommand(const std::vector<std::string>& arguments, CommandOutput output, int* status = nullptr);

}  // namespace tarvek
