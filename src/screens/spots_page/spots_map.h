// M on the DX cluster page: the map of the world from the station with a dot
// for every spot that passes the filter, in its band's colour, the newest
// labelled with their calls where there is room, and the selected spot's
// two paths; the last row names the filter and the count.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/geo/geo_position.h"
#include "model/geo/range_unit.h"
#include "model/spots/band.h"
#include "runtime/console/screen.h"
#include "screens/spots_page/spots_board.h"

namespace tarvek {

// The PC colour of a band's dots, and of its calls written on black.
int BandColor(Band band);
int LabelColor(Band band);

// A spot as the map shows it: its call, its band and where it is.
struct MapDot {
  std::string Call;
  Band SpotBand = Band::Other;
  GeoPosition Position;
};

// The dots of the board's shown spots that have a country, newest first.
std::vector<MapDot> MapDotsOf(const SpotsBoard& board);

// The dots drawn over a picture of the map of that size (its last row, the
// status row, left alone): each dot a pixel in its band's colour (a mark on
// a monochrome display), then up to labels calls, newest first, each on a
// dark ground beside its dot where it meets no other label.
void DrawMapDots(CellPicture& picture, const GeoPosition& station, const std::vector<MapDot>& dots, int labels,
                 bool monochrome);

// The map until a key (which is taken), drawn again at each new minute and
// each change of the terminal's size; then the page as it stood. Returns ""
// once the map was shown, else why it could not be.
std::string ShowSpotsMap(const SpotsBoard& board, const GeoPosition& station, RangeUnit unit);

}  // namespace tarvek
