// The time zone file "ZONES.DAT": the zone of every cell of a grid over the
// globe, packed by zonepack from data/zones/ and read by the local times.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

inline constexpr const char* ZoneFileName = "ZONES.DAT";

// Zone number 0 of a cell: the open sea, whose nautical zone follows from
// the longitude.
inline constexpr std::uint16_t SeaZone = 0;

struct ZoneGrid {
  std::string Source;  // where the boundaries come from
  // Cells of StepDegrees, Rows from 90 N southwards and Columns from 180 W
  // eastwards, each the zone at its centre.
  double StepDegrees = 0;
  int Columns = 0;
  int Rows = 0;
  // The zones' names by number; Names[0] (the sea) is "".
  std::vector<std::string> Names;
  // Row r's runs are RunColumn and RunZone from RowBegin[r] to RowEnd[r]:
  // each run's first column (the first run's is 0) and its zone. A row that
  // repeats the one above shares its runs.
  std::vector<std::uint32_t> RowBegin;
  std::vector<std::uint32_t> RowEnd;
  std::vector<std::uint16_t> RunColumn;
  std::vector<std::uint16_t> RunZone;
  friend bool operator==(const ZoneGrid&, const ZoneGrid&) = default;
};

// Whether a text may name a zone: 1 to 64 ASCII letters, digits and "/_+-",
// no slash at either end nor two together ("America/Argentina/Salta").
bool IsZoneName(std::string_view name);

// The file's bytes: a header naming the file and its source, the zones'
// names, the rows as runs of zone numbers (a row that repeats the one above
// as no runs).
std::vector<std::uint8_t> EncodeZoneGrid(const ZoneGrid& grid);

// The grid of a file's bytes, or nothing with the reason in error when the
// bytes are no whole zone file (every length, count and number is checked).
std::optional<ZoneGrid> DecodeZoneGrid(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace tarvek
