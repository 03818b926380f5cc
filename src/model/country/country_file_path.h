// Where the country file is found: the current directory, beside the
// installed programs, then the file of the hamradio-files package.
#pragma once

#include <filesystem>
#include <vector>

namespace tarvek {

inline constexpr const char* CountryFileName = "CTY.DAT";
inline constexpr const char* PackagedCountryFile = "/usr/share/hamradio-files/cty.dat";

// The places looked at, in order: "CTY.DAT" in the current directory, then
// "CTY.DAT" and "cty.dat" in the programs' installed data directory, then the
// packaged file. An empty installedDirectory leaves out the installed places.
std::vector<std::filesystem::path> CountryFileCandidates(const std::filesystem::path& installedDirectory);

// The first candidate where something stands under the name, or an empty
// path. Whatever it is (a plain file, a directory, a FIFO, a socket, a
// device) it is the country file of its place, so that one that cannot be
// read as such is reported rather than passed over for the next place; only
// a symbolic link that leads nowhere counts as no file there. Nothing is
// opened, so a FIFO is never waited on.
std::filesystem::path FirstExistingFile(const std::vector<std::filesystem::path>& candidates);

// The country file this program reads, or an empty path when there is none.
std::filesystem::path FindCountryFile(const std::filesystem::path& installedDirectory);

}  // namespace tarvek
