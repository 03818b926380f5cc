// The world under the map: WORLD.DAT found and read, and whether a place is
// land or water.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "model/geo/geo_position.h"
#include "model/records/world_file.h"

namespace tarvek {

// The world file a map reads: WORLD.DAT in the current directory, else the
// one installed in installedDirectory.
std::filesystem::path FindWorldFile(const std::filesystem::path& installedDirectory);

// The largest world file read: far more than the crude world's 130 KB.
inline constexpr std::size_t LargestWorldFile = 16 * 1024 * 1024;

// The world of the file at path, or nothing with the reason in error ("it is
// missing", "it is no world file", "it is too large to be a world file", the
// system's words).
std::optional<WorldData> LoadWorld(const std::filesystem::path& path, std::string& error);

// Whether the place is land, by the nearest node of the world's grid (lakes
// are water, islands in lakes land).
bool IsLand(const WorldData& world, const GeoPosition& place);

}  // namespace tarvek
