/*
 * Gives a test a directory of its own, made in the constructor under a random name and removed in
 * the destructor, and moves whole files in and out as raw bytes.
 */
#include "tests/support/temp_directory.h"

#include <fstream>
#include <iterator>
#include <random>

namespace tarvek {

TempDirectory::TempDirectory(const std::string& prefix) {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDirectory::~TempDirectory() {
  // With an error code given, a failed removal is not thrown; an exception leaving a destructor
  // would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDirectory::Write(const std::filesystem::path& name, const std::string& bytes) const {
  std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tarvek
