/*
 * Writes both shell scripts, each through a temporary stream that closes at the end of its
 * statement, then makes them executable.
 */
#include "tests/support/fake_lp.h"

#include <sys/stat.h>

#include <fstream>

namespace tarvek {

void WriteFakeLp(const std::filesystem::path& bin, const std::string& body) {
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "lp") << "#!/bin/sh\n" << body;
  std::ofstream(bin / "lpoptions") << "#!/bin/sh\nexit 1\n";
  chmod((bin / "lp").c_str(), 0755);
  chmod((bin / "lpoptions").c_str(), 0755);
}

}  // namespace tarvek
