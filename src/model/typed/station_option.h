// The station a program answers or draws from when --station names one
// (trvbeam, trvmap): a position as trvsetup takes it, or a Maidenhead grid
// locator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/geo/geo_position.h"

namespace tarvek {

struct StationOption {
  std::optional<GeoPosition> Position;  // in the station file's single precision
  std::string Error;                    // what is wrong, when there is no position
};

// "LAT,LON" in decimal degrees as trvsetup takes them: south and EAST
// negative (Chicago is 41.93,87.82), or each number with its hemisphere
// letter (41.93N,87.82W; 33.87S,151.21E); else a locator of 4 to 10
// characters (EN61, JO62qm), the centre of its square. The numbers are
// held in single precision, as the station file would hold them.
StationOption ReadStationOption(std::string_view text);

}  // namespace tarvek
