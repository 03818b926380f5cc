#include "model/country/country_file_path.h"

#include <system_error>

namespace tarvek {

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
    // Followed through symbolic links: a name that leads nowhere is not
    // there. A look that fails otherwise (no permission to search the
    // directory, a loop of links) leaves the name standing, and reading it
    // then tells why it cannot be used.
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(candidate, error);
    if (status.type() != std::filesystem::file_type::not_found) return candidate;
  }
  return {};
}

std::filesystem::path FindCountryFile(const std::filesystem::path& installedDirectory) {
  return FirstExistingFile(CountryFileCandidates(installedDirectory));
}

}  // namespace tarvek
