// The command line of a program that takes no arguments.
#pragma once

#include <string_view>

// --help and --version print a line or two and end the program with status 0;
// any other argument is an error on stderr, status 2. Returns -1 when the
// program is to run.
int HandleCommandLine(int argc, char** argv, std::string_view programFile, std::string_view purpose);
