// The 66-byte records of the prefix location file "QTH.DAT".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace tarvek {

// The prefix location file's name, in the current directory or installed.
inline constexpr const char* PrefixFileName = "QTH.DAT";
inline constexpr int PrefixRecordLength = 66;
inline constexpr int PrefixWidth = 5;
inline constexpr int PlaceWidth = 45;

// One record: texts blank-padded to their widths, positions in decimal degrees
// (latitude north positive, longitude west positive).
struct PrefixRecord {
  std::string Prefix;  // 5 characters as stored
  std::string Place;   // 45 characters as stored
  double Latitude = 0;
  double Longitude = 0;
};

using PrefixRecordBytes = std::array<std::uint8_t, PrefixRecordLength>;

// Lays a record out as its 66 bytes; texts are cut or padded to their widths.
PrefixRecordBytes EncodePrefixRecord(const PrefixRecord& record);

// Takes the four fields out of 66 bytes, texts with every byte kept.
PrefixRecord DecodePrefixRecord(std::span<const std::uint8_t, PrefixRecordLength> bytes);

// Reads the prefix location file at path a block at a time, without the
// console, and hands each whole record to each with its number (from 1) and
// the file's record count; a part-record at the end is ignored, as the
// engine ignores it. Stops when each answers false. 0, or the errno of the
// failure as ReadFileStart gives it (ENOENT when nothing is there).
int ReadPrefixFile(const std::filesystem::path& path,
                   const std::function<bool(const PrefixRecord&, std::int64_t number, std::int64_t count)>& each);

// The two positions straight from a record's bytes.
double PrefixLatitude(std::span<const std::uint8_t, PrefixRecordLength> bytes);
double PrefixLongitude(std::span<const std::uint8_t, PrefixRecordLength> bytes);

}  // namespace tarvek
