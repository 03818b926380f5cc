// The map's world file "WORLD.DAT": land and water on a grid of nodes, the
// shorelines and the country borders, packed by worldpack from data/world/
// and read by the map.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvek {

inline constexpr const char* WorldFileName = "WORLD.DAT";

// One shoreline (or one piece of a border): its points in hundredths of a degree, longitude east
// positive (-18000 to 18000), latitude (-9000 to 9000).
struct ShorePoint {
  std::int16_t Longitude = 0;
  std::int16_t Latitude = 0;
  friend bool operator==(const ShorePoint&, const ShorePoint&) = default;
};
using ShoreLine = std::vector<ShorePoint>;

struct WorldData {
  std::string Source;  // where the data come from: "GSHHG 2.3.7 crude"
  // Land and water on nodes every StepDegrees, Rows from 90 N to 90 S and
  // Columns from 180 W eastwards (both ends on the same meridian): one bit a
  // node, row by row, 1 for land.
  double StepDegrees = 0;
  int Columns = 0;
  int Rows = 0;
  std::vector<std::uint8_t> LandBits;
  std::vector<ShoreLine> Shores;
  // The national borders on land, in pieces; none in a file of the first
  // layout, which had no borders.
  std::string BorderSource;  // "WDBII from GSHHG 2.3.7 low"
  std::vector<ShoreLine> Borders;

  bool LandNode(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) + column;
    return (LandBits[index / 8] >> (index % 8)) & 1;
  }
  friend bool operator==(const WorldData&, const WorldData&) = default;
};

// The file's bytes: a header naming the file and its source, the grid's
// rows as runs of water and land, the shorelines, the borders' source and
// the borders.
std::vector<std::uint8_t> EncodeWorld(const WorldData& world);

// The world of a file's bytes, or nothing with the reason in error when the
// bytes are no whole world file (every length and count is checked). A file
// of the first layout, without borders, is read too.
std::optional<WorldData> DecodeWorld(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace tarvek
