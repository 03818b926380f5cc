// The map of the world from the station on the terminal: it fills the
// terminal however large, until any key brings the page back as it was.
#pragma once

#include <filesystem>
#include <string>

#include "model/geo/geo_position.h"
#include "model/geo/range_unit.h"

namespace tarvek {

// The place the map is shown for, as its page shows it.
struct MapScreenPlace {
  std::string Prefix;
  std::string Place;
  GeoPosition Position;
};

// Shows the map centred on the station with the place and its two paths,
// day and night for the system clock's moment, drawn again each minute and
// at each change of the terminal's size, until a key (which is taken); then
// the screen as it stood. worldFile is the map's WORLD.DAT. Returns "" once
// the map was shown, else why it could not be ("WORLD.DAT: it is missing").
std::string ShowMapScreen(const GeoPosition& station, const MapScreenPlace& place, RangeUnit unit,
                          const std::filesystem::path& worldFile);

}  // namespace tarvek
