// The page of one place in full: below the lookup's rows, both paths and the
// sun times, then the rotator's row with its keys R and L, and M for the map.
#pragma once

#include <chrono>

#include "model/geo/great_circle.h"
#include "model/geo/range_unit.h"
#include "model/list_rows/list_place.h"

namespace tarvek {

// How the page is shown: the run's unit, the screen's colour flag and the
// UTC day of the sun times.
struct PlacePageSettings {
  RangeUnit Unit = RangeUnit::Miles;
  bool ColorFlag = true;
  std::chrono::sys_days Date{};
};

// Shows the place (with the figures its row was given from the run's
// station) from firstRow on, after one empty row: both paths and the sun
// times (PlaceDetail), then, after one more, the rotator's row. Its end
// prompt: M shows the map and brings the page back as it was; with a
// ROTATOR.CFG, a fault in the file is said on that row, and a rotator is
// offered for a place with two paths: R (short path) and L (long path),
// while it turns the row shows its reports between short waits for a key.
// Any other key leaves the page; the rotator is never waited for. Returns
// false, having shown nothing and waited for nothing, when a position is no
// number: the lookup's own prompt then ends the page.
bool ShowPlacePage(const ListStation& station, const ListPlace& place, int firstRow, const PlacePageSettings& settings);

}  // namespace tarvek
