// libfaketime, to set the clock of a program the tests start.
#pragma once

#include <filesystem>
#include <string>

namespace tarvek {

// The preload library's path, "" when faketime is not installed.
inline std::string FakeTimeLibrary() {
  for (const char* directory : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu",
                                "/usr/lib/arm-linux-gnueabihf", "/usr/lib/i386-linux-gnu", "/usr/lib"}) {
    std::filesystem::path library = std::filesystem::path(directory) / "faketime" / "libfaketime.so.1";
    if (std::filesystem::exists(library)) return library.string();
  }
  return "";
}

}  // namespace tarvek
