// The command line of a program that takes no arguments.
#pragma once

#include <string_view>

namespace tarvek {

// --help (a usage line and the one-line purpose) and --version print their
// text and end the program with status 0 (1 when the text cannot be written);
// any other argument is an error on stderr, status 2. Returns -1 when there
// are no arguments and the program is to run.
int HandleCommandLine(int argc, char** argv, std::string_view programFile, std::string_view purpose);

}  // namespace tarvek
