#include "model/time_zone/zone_lookup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/records/plain_file.h"

namespace tarvek {

namespace {

// Etc/GMT+N is N hours behind UTC (west), Etc/GMT-N ahead of it (east).
constexpr std::array<std::string_view, 25> NauticalZones = {
    "Etc/GMT+12", "Etc/GMT+11", "Etc/GMT+10", "Etc/GMT+9", "Etc/GMT+8", "Etc/GMT+7", "Etc/GMT+6",
    "Etc/GMT+5",  "Etc/GMT+4",  "Etc/GMT+3",  "Etc/GMT+2", "Etc/GMT+1", "Etc/GMT",   "Etc/GMT-1",
    "Etc/GMT-2",  "Etc/GMT-3",  "Etc/GMT-4",  "Etc/GMT-5", "Etc/GMT-6", "Etc/GMT-7", "Etc/GMT-8",
    "Etc/GMT-9",  "Etc/GMT-10", "Etc/GMT-11", "Etc/GMT-12"};

// A longitude within -180 to 180.
double WrappedLongitude(double longitude) {
  return longitude > 180 || longitude < -180 ? std::remainder(longitude, 360.0) : longitude;
}

}  // namespace

std::filesystem::path FindZoneFile(const std::filesystem::path& installedDirectory) {
  return FindDataFile(ZoneFileName, installedDirectory);
}

std::optional<ZoneGrid> LoadZoneGrid(const std::filesystem::path& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  // A file of gigabytes under the name is refused at once, not read whole first.
  if (int failure = ReadFileStart(path, LargestZoneFile + 1, bytes); failure != 0) {
    error = ReadFailureText(failure);
    return std::nullopt;
  }
  if (bytes.size() > LargestZoneFile) {
    error = "it is too large to be a zone file";
    return std::nullopt;
  }
  return DecodeZoneGrid(bytes, error);
}

std::string_view NauticalZone(double longitude) {
  double hour = std::floor((WrappedLongitude(longitude) + 7.5) / 15);
  hour = std::clamp(hour, -12.0, 12.0);
  return NauticalZones[static_cast<std::size_t>(hour + 12)];
}

std::string_view ZoneAt(const ZoneGrid& grid, const GeoPosition& place) {
  if (!IsOnTheGlobe(place)) return "";
  double longitude = WrappedLongitude(place.Longitude);
  // Both distances are positive: the floor is the cell; a pole or 180 E
  // falls in the last cell.
  int row = std::min(static_cast<int>((90 - place.Latitude) / grid.StepDegrees), grid.Rows - 1);
  int column = std::min(static_cast<int>((longitude + 180) / grid.StepDegrees), grid.Columns - 1);
  auto r = static_cast<std::size_t>(row);
  auto begin = grid.RunColumn.begin() + grid.RowBegin[r];
  auto end = grid.RunColumn.begin() + grid.RowEnd[r];
  // The last run that starts at or before the column.
  auto run = std::upper_bound(begin, end, static_cast<std::uint16_t>(column)) - 1;
  std::uint16_t zone = grid.RunZone[static_cast<std::size_t>(run - grid.RunColumn.begin())];
  return zone == SeaZone ? NauticalZone(longitude) : std::string_view(grid.Names[zone]);
}

}  // namespace tarvek
