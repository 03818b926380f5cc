// Packing and unpacking whole prefix location files (QTH.DAT): 66-byte records, no header;
// reading a whole file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/records/prefix_file.h"

namespace tarvek {

// The bytes of a prefix location file holding the records in order.
std::vector<std::uint8_t> PackPrefixFile(const std::vector<PrefixRecord>& records);

// The records held in a file's bytes, texts as stored (blank-padded);
// nothing when the size is not a whole number of records.
std::optional<std::vector<PrefixRecord>> UnpackPrefixFile(const std::vector<std::uint8_t>& bytes);

// The longest input the tools read: far beyond any prefix list, and far
// below what /dev/zero or a runaway file would give.
inline constexpr std::size_t MostInputBytes = 64u << 20;

// A whole file's bytes, a FIFO's or a device's too (up to MostInputBytes),
// or nothing with the reason when it cannot be read, in ReadFailureText's
// words where they are the same fault ("it is missing", "it is a
// directory", the system's own), or more than MostInputBytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                       std::string* reason = nullptr);

}  // namespace tarvek
