// Starting and ending the console around a program, and the two reports that end it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/console/console_backend.h"
#include "runtime/console/printer.h"
#include "runtime/console/speaker.h"

namespace tarvek {

struct ConsoleParts {
  std::unique_ptr<ConsoleBackend> Backend;
  std::unique_ptr<Speaker> Sound;        // a silent one when empty
  std::unique_ptr<PrinterSink> Printer;  // printing fails with "Device fault" when empty
};

// Takes the parts for a program of that name; the screen starts blank in 7 on 0.
void StartConsole(std::string programName, ConsoleParts parts);

// Shows the last screen and gives the terminal back; closes all files.
void StopConsole(bool silent);

// Where RunProgram looks for the sibling program (by default the directory of
// the running executable).
void SetProgramDirectory(std::string directory);

// The report after Ctrl+Break: "*Break*", then "Hit any key to return to system".
void BreakReport();

// The report after a failure: the message, the program and the location, then
// "Hit any key to return to system".
void FatalErrorReport(const std::string& message, const std::string& location);

struct ProgramOutcome {
  int Status = 0;  // exit status
  int Signal = 0;  // the signal that ended the program, to be raised again once the terminal is back
};

// Runs a program's body on the started console: a failure ends in the fatal
// error report, Ctrl+Break in the break report. silent tells whether the
// terminal is gone.
ProgramOutcome RunProgramBody(const std::function<void()>& body, bool& silent);

// Starts the console, runs the body and stops the console again.
ProgramOutcome RunConsoleProgram(std::string programName, ConsoleParts parts, const std::function<void()>& body);

}  // namespace tarvek
