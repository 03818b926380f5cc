// The map of the world from the station on the terminal: it fills the
// terminal however large, until any key brings the page back as it was.
#pragma once

#include <string>

#include "model/geo/great_circle.h"
#include "model/geo/range_unit.h"
#include "model/list_rows/list_place.h"

namespace tarvek {

// Shows the map centred on the station (as the run prepared it) with the
// place, its figures as its row gave them, and its two paths, day and night
// for the system clock's moment, drawn again each minute and at each change
// of the terminal's size, until a key (which is taken); then the screen as
// it stood. The world is WORLD.DAT of the current directory, else the one
// installed beside the programs. Returns "" once the map was shown, else why
// it could not be ("WORLD.DAT: it is missing").
std::string ShowMapScreen(const ListStation& station, const ListPlace& place, RangeUnit unit);

}  // namespace tarvek
