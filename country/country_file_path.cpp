/*
 * Lists the places a country file may be in, in order of preference, and picks the first that is a
 * regular file; an empty path means none was found.
 */
#include "country_file_path.h"

#include <system_error>

std::vector<std::filesystem::path> CountryFileCandidates(const std::filesystem::path& installedDirectory) {
  std::vector<std::filesystem::path> candidates{CountryFileName};
  if (!installedDirectory.empty()) {
    candidates.push_back(installedDirectory / CountryFileName);
    candidates.push_back(installedDirectory / "cty.dat");
  }
  candidates.emplace_back(PackagedCountryFile);
  return candidates;
}

std::filesystem::path FirstExistingFile(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& candidate : candidates) {
    std::error_code error;
    // The error_code form does not throw, so a candidate that cannot be examined is passed over
    // like a missing one.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

std::filesystem::path FindCountryFile(const std::filesystem::path& installedDirectory) {
  return FirstExistingFile(CountryFileCandidates(installedDirectory));
}
