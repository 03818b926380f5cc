/*
 * Settles the command line before the program proper starts, as an exit status or -1 to go on.
 */
#include "program_arguments.h"

#include <cstdio>
#include <string>

int HandleCommandLine(int argc, char** argv, std::string_view programFile, std::string_view purpose) {
  if (argc <= 1) return -1;
  std::string name(programFile);
  std::string argument = argv[1];
  // Counts only when it stands alone: "--help x" makes argc 3 and ends in the error below.
  if (argc == 2 && argument == "--help") {
    // purpose need not end in a null character, so its length is passed along.
    std::printf("Usage: %s\n%.*s\nIt takes no arguments; see README.DOC.\n", name.c_str(), static_cast<int>(purpose.size()),
                purpose.data());
    return 0;
  }
  if (argc == 2 && argument == "--version") {
    std::printf("%s (TARVEK) 1.0\n", name.c_str());
    return 0;
  }
  std::fprintf(stderr, "%s: unexpected argument '%s' (it takes none; try --help)\n", name.c_str(), argument.c_str());
  return 2;
}
