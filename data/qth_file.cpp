/*
 * Converts between prefix records and the bytes of a file that holds them back to back, and reads
 * a file whole. The record's position is its only index, so order is kept both ways.
 */
#include "data/qth_file.h"

#include <fstream>
#include <iterator>
#include <span>

std::vector<std::uint8_t> PackPrefixFile(const std::vector<PrefixRecord>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * PrefixRecordLength);
  for (const PrefixRecord& record : records) {
    PrefixRecordBytes one = EncodePrefixRecord(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

std::optional<std::vector<PrefixRecord>> UnpackPrefixFile(const std::vector<std::uint8_t>& bytes) {
  // Checked before decoding, so no partial list is returned: 132 bytes give two records, 133 give
  // nothing, and an empty file gives an empty list.
  if (bytes.size() % PrefixRecordLength != 0) return std::nullopt;
  std::vector<PrefixRecord> records;
  records.reserve(bytes.size() / PrefixRecordLength);
  for (std::size_t at = 0; at < bytes.size(); at += PrefixRecordLength) {
    records.push_back(
        DecodePrefixRecord(std::span<const std::uint8_t, PrefixRecordLength>(bytes.data() + at, PrefixRecordLength)));
  }
  return records;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}
