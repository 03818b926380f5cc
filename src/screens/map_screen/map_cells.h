// The map drawn into the console's cells: the disc in half-block pixels,
// two square pixels a cell, in the 16 PC colours (shade glyphs on a
// monochrome display), and a last row that names the place.
#pragma once

#include <string>

#include "model/map_model/map_model.h"
#include "runtime/console/console_backend.h"
#include "runtime/console/screen.h"

namespace tarvek {

// The PC colours of the terminal map.
namespace map_colors {
inline constexpr int Outside = 0;     // black around the disc
inline constexpr int SeaDay = 9;      // light blue
inline constexpr int SeaNight = 1;    // blue
inline constexpr int SeaGrey = 3;     // cyan: the grey line
inline constexpr int LandDay = 10;    // light green
inline constexpr int LandNight = 2;   // green
inline constexpr int LandGrey = 6;    // brown: the grey line
inline constexpr int Border = 8;      // the country borders, on land: dark grey
inline constexpr int Ring = 7;        // the rim and the range rings: grey
inline constexpr int ShortPath = 14;  // yellow
inline constexpr int LongPath = 12;   // light red
inline constexpr int Station = 15;    // white, at the centre
inline constexpr int Text = 15;       // N E S W and the place's prefix
}  // namespace map_colors

// Where the disc lies in a picture of that size: its centre and radius in
// pixels (a cell is one pixel wide and two high; the last row holds no map).
struct MapDisc {
  double CentreX = 0;
  double CentreY = 0;
  double Radius = 0;
};
MapDisc DiscOf(TerminalSize size);

// The pixel (from 0, left to right and top down) a map point falls on.
struct MapPixel {
  int X = 0;
  int Y = 0;
};
MapPixel PixelOf(const MapDisc& disc, MapPoint point);

// The map of model with place marked on it (its prefix by its point, both
// its paths drawn), filling a picture of that size; its last row is
// statusLine, cut to the width.
CellPicture DrawMapCells(const MapModel& model, const MapPlace& place, TerminalSize size, const std::string& statusLine,
                         bool monochrome);

// The last row: "W6 Los Angeles: 262° 1733 mi, long path 82° 23149 mi; any
// key returns", in the map's unit, the place's name cut so that it fits width.
std::string MapStatusLine(const MapModel& model, const MapPlace& place, int width);

}  // namespace tarvek
