// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes; writing and reading a whole file.
#pragma once

#include <filesystem>
#include <string>

namespace tarvek {

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& prefix);
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes bytes to a file at name under the directory (its folders made as
  // needed) and returns the file's path.
  std::filesystem::path Write(const std::filesystem::path& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace tarvek
