// Running a console program on the real terminal, from main().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/console/printer.h"
#include "runtime/console/speaker.h"

namespace tarvek {

// Runs body with the console on standard input and output and returns the
// exit status; a program ended by a signal (SIGTERM, SIGHUP, SIGUSR1 ...)
// ends by that signal once the terminal is back. Without a terminal it says
// so on stderr.
int RunOnTerminal(std::string programName, std::unique_ptr<Speaker> speaker, std::unique_ptr<PrinterSink> printer,
                  const std::function<void()>& body);

}  // namespace tarvek
