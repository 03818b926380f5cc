#include "country_file_path.h"

#include <unistd.h>

#include <climits>
#include <string>
#include <system_error>

namespace {

// The directory of the running program, or an empty path when unknown.
std::filesystem::path ProgramDirectory() {
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(path, static_cast<std::size_t>(length))).parent_path();
}

}  // namespace

std::vector<std::filesystem::path> CountryFileCandidates(const std::filesystem::path& programDirectory) {
  std::vector<std::filesystem::path> candidates{CountryFileName};
  if (!programDirectory.empty()) {
    std::filesystem::path installed = programDirectory / ".." / "share" / "tarvek";
    candidates.push_back(installed / CountryFileName);
    candidates.push_back(installed / "cty.dat");
  }
  candidates.emplace_back(PackagedCountryFile);
  return candidates;
}

std::filesystem::path FirstExistingFile(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

std::filesystem::path FindCountryFile() { return FirstExistingFile(CountryFileCandidates(ProgramDirectory())); }
