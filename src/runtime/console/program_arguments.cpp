#include "runtime/console/program_arguments.h"

#include <cstdio>
#include <string>

namespace tarvek {

int HandleCommandLine(int argc, char** argv, std::string_view programFile, std::string_view purpose) {
  if (argc <= 1) return -1;
  std::string name(programFile);
  std::string_view first = argv[1];
  bool asksForText = first == "--help" || first == "--version";
  if (argc == 2 && asksForText) {
    if (first == "--help") {
      std::printf("Usage: %s   (it takes no arguments; see README.DOC)\n%.*s\n", name.c_str(),
                  static_cast<int>(purpose.size()), purpose.data());
    } else {
      std::printf("%s (TARVEK) 1.0\n", name.c_str());
    }
    // Text that could not be written (a closed or full output) is no success.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  // Name the argument that cannot stand here: after --help or --version, the next one.
  const char* unexpected = asksForText ? argv[2] : argv[1];
  std::fprintf(stderr, "%s: unexpected argument '%s' (it takes none; try --help)\n", name.c_str(), unexpected);
  return 2;
}

}  // namespace tarvek
