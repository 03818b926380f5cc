#include "system/terminal/terminal_program.h"

#include <signal.h>
#include <sys/resource.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "runtime/console/console_session.h"
#include "system/terminal/terminal_backend.h"

namespace tarvek {

namespace {

// The terminal is back: the program ends as the signal would have ended it,
// so that the shell and the parent see that signal. No core dump: the
// program ended in good order, there is nothing in it to look into.
void EndBySignal(int signalNumber) {
  rlimit core{};
  if (getrlimit(RLIMIT_CORE, &core) == 0) {
    core.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &core);
  }
  signal(signalNumber, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signalNumber);
}

}  // namespace

int RunOnTerminal(std::string programName, std::unique_ptr<Speaker> speaker, std::unique_ptr<PrinterSink> printer,
                  const std::function<void()>& body) {
  std::string name;
  for (char ch : programName) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  if (!TerminalBackend::Available()) {
    std::fprintf(stderr, "%s: needs a terminal on standard input and output\n", name.c_str());
    return 1;
  }
  // Nothing is sent to a terminal that cannot place the cursor: every
  // screen would come out as a jumble.
  if (const char* term = std::getenv("TERM"); !TerminalAddressesCursor(term)) {
    std::fprintf(stderr, "%s: this terminal (TERM=%s) cannot place the cursor\n", name.c_str(), term);
    return 1;
  }
  ConsoleParts parts;
  try {
    parts.Backend = std::make_unique<TerminalBackend>();
  } catch (const std::system_error& failure) {
    std::fprintf(stderr, "%s: the terminal cannot be taken over: %s: %s\n", name.c_str(), failure.what(),
                 failure.code().message().c_str());
    return 1;
  }
  parts.Sound = std::move(speaker);
  parts.Printer = std::move(printer);
  ProgramOutcome outcome = RunConsoleProgram(std::move(programName), std::move(parts), body);
  if (outcome.Signal > 0) EndBySignal(outcome.Signal);
  return outcome.Status;
}

}  // namespace tarvek
