// The page of one place in full: below the lookup's rows, both paths, the
// sun times and the local times at both ends, then the rotator's row with its
// keys R and L, and M for the map.
#pragma once

#include <chrono>
#include <optional>

#include "model/geo/great_circle.h"
#include "model/geo/range_unit.h"
#include "model/list_rows/list_place.h"

namespace tarvek {

// How the page is shown: the run's unit, the screen's colour flag, the UTC
// day of the sun times and the moment of the local times (none: the system
// clock's, read again at each minute).
struct PlacePageSettings {
  RangeUnit Unit = RangeUnit::Miles;
  bool ColorFlag = true;
  std::chrono::sys_days Date{};
  std::optional<std::chrono::sys_seconds> Moment{};
};

// Shows the place (with the figures its row was given from the run's
// station) from firstRow on, after one empty row: both paths, the sun times
// and the local times at both ends (PlaceDetail, the zones from ZONES.DAT as
// the data files are found), then, after one more, the rotator's row. Its end
// prompt, while which the local times are drawn again as each minute turns
// (the page sleeping between): M shows the map and brings the page back as it was; with a
// ROTATOR.CFG, a fault in the file is said on that row, and a rotator is
// offered for a place with two paths: R (short path) and L (long path),
// while it turns the row shows its reports between short waits for a key.
// Any other key leaves the page; the rotator is never waited for. Returns
// false, having shown nothing and waited for nothing, when a position is no
// number: the lookup's own prompt then ends the page.
bool ShowPlacePage(const ListStation& station, const ListPlace& place, int firstRow, const PlacePageSettings& settings);

}  // namespace tarvek
