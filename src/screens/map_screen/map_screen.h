// The map of the world from the station on the terminal: it fills the
// terminal however large, until a key other than the map's own brings the
// page back as it was.
#pragma once

#include <filesystem>
#include <string>

#include "model/geo/geo_position.h"
#include "model/geo/range_unit.h"
#include "system/rotator/rotator_config.h"
#include "system/rotator/rotator_session.h"

namespace tarvek {

// The place the map is shown for, as its page shows it.
struct MapScreenPlace {
  std::string Prefix;
  std::string Place;
  GeoPosition Position;
};

struct MapScreenOptions {
  GeoPosition Station;
  MapScreenPlace Place;
  RangeUnit Unit = RangeUnit::Miles;
  std::filesystem::path WorldFile;   // the map's WORLD.DAT
  std::filesystem::path PrefixFile;  // QTH.DAT, whose places show as land; empty or unreadable: none
  // The station's rotator where ROTATOR.CFG names one (the page's own
  // session, so that a turn goes on from one to the other), and the beam
  // width it gives.
  RotatorSession* Rotator = nullptr;
  double BeamWidth = DefaultBeamWidth;
};

// Shows the map centred on the station with the place and its two paths,
// day and night for the system clock's moment, drawn again each minute and
// at each change of the terminal's size. G shows or hides the Maidenhead
// fields. With a rotator, the rotator is asked where it stands once a
// second while the map shows: its heading is drawn as a line from the
// station with the beam's edges about it, and said on the last row; R and L
// turn it to the short and the long path, as on the page. Any other key
// (which is taken) ends the map, and the screen stands as it was. Returns ""
// once the map was shown, else why it could not be ("WORLD.DAT: it is
// missing").
std::string ShowMapScreen(const MapScreenOptions& options);

}  // namespace tarvek
