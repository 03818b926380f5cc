// The map of the world from the station on the terminal: it fills the
// terminal however large, until a key other than the map's own brings the
// page back as it was.
#pragma once

#include <string>

#include "model/geo/great_circle.h"
#include "model/geo/range_unit.h"
#include "model/list_rows/list_place.h"
#include "system/rotator/rotator_config.h"
#include "system/rotator/rotator_session.h"

namespace tarvek {

// The station's rotator where ROTATOR.CFG names one: the page's own session
// (so that a turn goes on from one to the other), and the beam width the
// file gives.
struct MapRotator {
  RotatorSession* Session = nullptr;
  double BeamWidth = DefaultBeamWidth;
};

// Shows the map centred on the station (as the run prepared it) with the
// place, its figures as its row gave them, and its two paths, day and night
// for the system clock's moment, drawn again each minute and at each change
// of the terminal's size; QTH.DAT's places show as land. G shows or hides
// the Maidenhead fields. With a rotator, the rotator is asked where it
// stands once a second while the map shows: its heading is drawn as a line
// from the station with the beam's edges about it, and said on the last
// row; R and L turn it to the short and the long path, as on the page. Any
// other key (which is taken) ends the map, and the screen stands as it was.
// The world is WORLD.DAT of the current directory, else the one installed
// beside the programs, and so is QTH.DAT. Returns "" once the map was shown,
// else why it could not be ("WORLD.DAT: it is missing").
std::string ShowMapScreen(const ListStation& station, const ListPlace& place, RangeUnit unit,
                          const MapRotator& rotator = {});

}  // namespace tarvek
