// The time zone at a place on the globe: ZONES.DAT found and read, and the
// zone of a position looked up in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/geo/geo_position.h"
#include "model/records/zone_file.h"

namespace tarvek {

// The zone file: ZONES.DAT in the current directory, else the one installed
// in installedDirectory.
std::filesystem::path FindZoneFile(const std::filesystem::path& installedDirectory);

// The largest zone file read: far more than the 0.05 degree grid's half a megabyte.
inline constexpr std::size_t LargestZoneFile = 16 * 1024 * 1024;

// The grid of the file at path, or nothing with the reason in error ("it is
// missing", "it is no zone file", "it is too large to be a zone file", the
// system's words).
std::optional<ZoneGrid> LoadZoneGrid(const std::filesystem::path& path, std::string& error);

// The nautical zone of a longitude (east positive): "Etc/GMT-9" for 135 E,
// "Etc/GMT+5" for 75 W, "Etc/GMT" within 7.5 degrees of Greenwich; each zone
// 15 degrees wide, the eastern one taking a boundary meridian.
std::string_view NauticalZone(double longitude);

// The zone of the cell that holds the place ("Asia/Tokyo"), its nautical
// zone over the open sea; "" for a position that is no number or lies beyond
// a pole. The view stays good as long as the grid.
std::string_view ZoneAt(const ZoneGrid& grid, const GeoPosition& place);

}  // namespace tarvek
