// Packing and unpacking whole prefix location files (QTH.DAT): 66-byte records, no header;
// reading a whole file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "records/prefix_file.h"

// The bytes of a prefix location file holding the records in order.
std::vector<std::uint8_t> PackPrefixFile(const std::vector<PrefixRecord>& records);

// The records held in a file's bytes, texts as stored (blank-padded);
// nothing when the size is not a whole number of records.
std::optional<std::vector<PrefixRecord>> UnpackPrefixFile(const std::vector<std::uint8_t>& bytes);

// A whole file's bytes, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);
