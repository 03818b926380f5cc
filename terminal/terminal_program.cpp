/*
 * Runs a program body as a console session on the terminal, and turns its outcome into an exit
 * status or a death by signal.
 */
#include "terminal_program.h"

#include <signal.h>

#include <cctype>
#include <cstdio>

#include "console_session.h"
#include "terminal_backend.h"

int RunOnTerminal(std::string programName, std::unique_ptr<Speaker> speaker, std::unique_ptr<PrinterSink> printer,
                  const std::function<void()>& body) {
  if (!TerminalBackend::Available()) {
    std::string name;
    for (char ch : programName) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    std::fprintf(stderr, "%s: needs a terminal on standard input and output\n", name.c_str());
    return 1;
  }
  ConsoleParts parts;
  // Building the backend switches the terminal to raw mode at once, so the check above must come
  // first.
  parts.Backend = std::make_unique<TerminalBackend>();
  parts.Sound = std::move(speaker);
  parts.Printer = std::move(printer);
  ProgramOutcome outcome = RunConsoleProgram(std::move(programName), std::move(parts), body);
  if (outcome.Signal == SIGTERM || outcome.Signal == SIGHUP) {
    // With the default action back, raise ends the process, and its parent sees a death by signal,
    // not an exit status.
    signal(outcome.Signal, SIG_DFL);
    raise(outcome.Signal);
  }
  return outcome.Status;
}
