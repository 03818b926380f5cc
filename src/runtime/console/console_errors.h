// How the console ends a program: failures, Ctrl+Break and the program's own end.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvek {

// A failing console, file or printer operation; ends the program with the
// fatal error report. Message is one of the console's messages ("Disk full").
class ConsoleFailure : public std::runtime_error {
 public:
  ConsoleFailure(std::string message, std::string location)
      : std::runtime_error(message), Message(std::move(message)), Location(std::move(location)) {}
  std::string Message;
  std::string Location;
};

// Ctrl+Break (Ctrl+C); ends the program with the break report.
struct BreakRequested {};

// The program ends now with this status; silent when the terminal is gone.
struct ProgramExit {
  int Status = 0;
  bool Silent = false;
};

// The console's message for a failed system call's errno.
std::string MessageForErrno(int error);

// Throws the ConsoleFailure for errno at the named operation.
[[noreturn]] void FailWithErrno(int error, const std::string& location);

[[noreturn]] void Fail(const std::string& message, const std::string& location);

}  // namespace tarvek
