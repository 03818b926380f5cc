#include "model/map_model/world.h"

#include <cmath>
#include <vector>

#include "model/records/plain_file.h"

namespace tarvek {

std::filesystem::path FindWorldFile(const std::filesystem::path& installedDirectory) {
  return FindDataFile(WorldFileName, installedDirectory);
}

std::optional<WorldData> LoadWorld(const std::filesystem::path& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // No more than a world file can hold is read: a file of gigabytes under
  // the name is refused at once, not read whole first.
  if (int failure = ReadFileStart(path, LargestWorldFile + 1, bytes); failure != 0) {
    error = ReadFailureText(failure);
    return std::nullopt;
  }
  if (bytes.size() > LargestWorldFile) {
    error = "it is too large to be a world file";
    return std::nullopt;
  }
  return DecodeWorld(bytes, error);
}

bool IsLand(const WorldData& world, const GeoPosition& place) {
  // Both distances are positive on the globe: rounding is a half and a floor.
  double row = std::floor((90 - place.Latitude) / world.StepDegrees + 0.5);
  double longitude = place.Longitude;
  if (longitude > 180 || longitude < -180) longitude = std::remainder(longitude, 360.0);
  double column = std::floor((longitude + 180) / world.StepDegrees + 0.5);
  if (!(row >= 0)) row = 0;
  if (!(row <= world.Rows - 1)) row = world.Rows - 1;
  if (!(column >= 0)) column = 0;
  if (!(column <= world.Columns - 1)) column = world.Columns - 1;
  return world.LandNode(static_cast<int>(row), static_cast<int>(column));
}

}  // namespace tarvek
