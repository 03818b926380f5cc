// A fresh temporary directory for a test, removed again at its end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Owns one directory on disk for the length of a scope: the constructor creates it, Write puts
// files under it and the destructor deletes the whole tree.
struct TempDirectory {
  TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvek-country-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself; if it fails, Path stays empty, which the
    // destructor takes as nothing to remove.
    if (mkdtemp(pattern.data())) Path = pattern;
  }
  ~TempDirectory() {
    std::error_code error;
    if (!Path.empty()) std::filesystem::remove_all(Path, error);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  std::filesystem::path Write(const std::filesystem::path& name, const std::string& bytes) const {
    std::filesystem::path file = Path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  std::filesystem::path Path;
};
