// The selected spot's place in full, as "Choose a prefix" shows one place:
// its row, the spot itself, both paths and the sun times, R and L turning
// the rotator of ROTATOR.CFG, M the map; any other key returns.
#pragma once

#include <chrono>

#include "model/geo/range_unit.h"
#include "model/list_rows/beam_entry.h"
#include "screens/spots_page/spots_board.h"

namespace tarvek {

struct SpotPlaceOptions {
  RangeUnit Unit = RangeUnit::Miles;
  std::chrono::sys_days Date;  // the UTC day of the sun times
};

void ShowSpotPlace(const BoardSpot& spot, const RunStation& station, const SpotPlaceOptions& options);

}  // namespace tarvek
