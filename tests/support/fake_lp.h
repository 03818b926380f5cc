// A stand-in for CUPS' lp in a folder the test puts first on PATH: a shell
// script of the test's own, and an lpoptions that knows no queue.
#pragma once

#include <filesystem>
#include <string>

namespace tarvek {

// Writes bin/lp (the script's body after its shebang) and bin/lpoptions,
// both executable; bin is made when missing.
void WriteFakeLp(const std::filesystem::path& bin, const std::string& body);

}  // namespace tarvek
