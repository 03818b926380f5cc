// The country file "cty.dat": its entities, prefixes and exact calls read
// into a compact sorted table, with the lookups a callsign resolution needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

// One entity of the file: its header line. Positions in decimal degrees,
// latitude north positive, longitude west positive (as in QTH.DAT).
struct CountryEntity {
  std::string Name;           // "Fed. Rep. of Germany"
  std::string PrimaryPrefix;  // as in the file without the '*': "DL", "3Y/b"
  std::string Continent;      // "EU", "AF", ...
  double Latitude = 0;
  double Longitude = 0;
  double UtcOffset = 0;  // hours, UTC minus local time as in the file (west positive)
  int CqZone = 0;
  int ItuZone = 0;
  bool Dxcc = true;  // false when the primary prefix starts with '*'
};

// The rarer overrides of an entry, kept aside to keep entries small.
struct CountryEntryExtra {
  bool HasPosition = false;   // <lat/lon>
  bool HasUtcOffset = false;  // ~tz~
  double Latitude = 0;
  double Longitude = 0;
  double UtcOffset = 0;
};

// One prefix or exact call with the overrides written after it. Its text is
// kept in the table's text pool; 0, an empty continent and no extra mean
// "no override: the entity's value holds".
struct CountryEntry {
  std::uint32_t TextOffset = 0;
  std::uint16_t Entity = 0;  // index into CountryTable::Entities
  std::uint8_t TextLength = 0;
  std::uint8_t CqZone = 0;     // (cq)
  std::uint8_t ItuZone = 0;    // [itu]
  char Continent[2] = {0, 0};  // {cont}
  std::int32_t Extra = -1;     // index into CountryTable::Extras, or -1
};

struct CountryTable {
  std::vector<CountryEntity> Entities;
  std::vector<CountryEntry> Prefixes;    // sorted by text, each text once
  std::vector<CountryEntry> ExactCalls;  // sorted by text, without the '='
  std::vector<CountryEntryExtra> Extras;
  std::string Texts;              // the pool of entry texts
  std::string Version;            // "20230502" from "=VER20230502", or empty
  std::size_t LongestPrefix = 0;  // length of the longest prefix text
  int SkippedEntries = 0;         // broken headers, entries and stray lines left out
};

struct CountryFileLoad {
  bool Ok = false;    // at least one entity with at least one entry was read
  std::string Error;  // plain words when not Ok
  CountryTable Table;
};

// The largest country file read; anything bigger is not a country file.
inline constexpr std::uintmax_t CountryFileMaximumBytes = 16 * 1024 * 1024;

// Reads the text of a country file. Line ends may be LF, CRLF or CR; lines
// starting with '#' are comments. Broken entity headers (with their entries)
// and broken entries are skipped and counted; nothing is read out of bounds.
CountryFileLoad ParseCountryFile(std::string_view text);

// Reads and parses a country file from disk. What cannot be read gives its
// reason: "it cannot be read", "it is larger than 16 MB", "it is a directory",
// "it is a FIFO, no plain file" (a socket, a device: the same with its kind);
// nothing that is no plain file is opened, and nothing is waited on.
CountryFileLoad LoadCountryFile(const std::filesystem::path& path);

// The text of an entry as it stands in the file, without the overrides and
// without the '=' of an exact call.
std::string_view EntryText(const CountryTable& table, const CountryEntry& entry);

// The exact-call entry for a whole call, or nullptr.
const CountryEntry* FindExactCall(const CountryTable& table, std::string_view call);

// The longest prefix entry that the call begins with, or nullptr.
const CountryEntry* FindLongestPrefix(const CountryTable& table, std::string_view call);

// Whether a text is itself one of the file's prefixes.
bool IsListedPrefix(const CountryTable& table, std::string_view text);

}  // namespace tarvek
