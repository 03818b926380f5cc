// The screen that refuses a listing when the station file cannot serve: what
// is wrong with it and how to put it right, then a key back to the menu.
#pragma once

#include "model/records/station_file.h"

namespace tarvek {

// Shows why no bearing can be computed from the station file in that state
// (any state but Usable) and waits for a key. Creates and changes nothing.
void ShowStationRefusal(StationFileState state);

}  // namespace tarvek
