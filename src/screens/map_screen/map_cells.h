// The map drawn into the console's cells: the disc in half-block pixels,
// two square pixels a cell, in the 16 PC colours (shade glyphs on a
// monochrome display), and a last row that names the place. Each pixel is
// land where most of it is, or where it holds a stored place; rings stand
// apart as far as the disc's size asks; the antenna's beam and the
// Maidenhead fields where wanted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/map_model/map_model.h"
#include "runtime/console/console_backend.h"
#include "runtime/console/screen.h"
#include "screens/map_screen/map_canvas.h"

namespace tarvek {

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

// Where the antenna points, as the map draws it: a line from the station
// to the rim at Heading, and the beam's edges BeamWidth apart about it.
struct MapAntenna {
  double Heading = 0;     // degrees east of north
  double BeamWidth = 60;  // degrees
};

struct MapCellsOptions {
  // The places shown with both their paths and their prefix by their point.
  std::vector<MapPlace> WithPaths;
  std::string StatusLine;  // the last row, cut to the width
  bool Monochrome = false;
  bool Grid = false;  // the Maidenhead fields with their letters, in the range rings' place
  std::optional<MapAntenna> Antenna;
};

// The map of model filling a picture of that size. The model's places (the
// stored prefixes) show as land under them.
CellPicture DrawMapCells(const MapModel& model, TerminalSize size, const MapCellsOptions& options);

// The map's ground as a layer of its own: land and sea in the light of the
// model's moment, the stored places as land, the borders, the rim and the
// rings (or the fields' lines), and the labels that belong to them. It
// changes only with the minute, the size or the grid, so a screen keeps it
// and draws only what moves (the beam, the paths) over it.
struct MapGround {
  TerminalSize Size;
  MapDisc Disc;
  MapCanvas Canvas{0, 0};
  bool Grid = false;
  std::vector<MapRing> Rings;
  std::vector<MapLabel> FieldLabels;  // the fields' letters that fit wholly inside their field
};
MapGround DrawMapGround(const MapModel& model, TerminalSize size, bool grid);

// The map of DrawMapCells over a ground already drawn for the same model,
// size and grid (options.Grid is the ground's).
CellPicture DrawMapOver(const MapGround& ground, const MapModel& model, const MapCellsOptions& options);

// The same with one place and its paths.
CellPicture DrawMapCells(const MapModel& model, const MapPlace& place, TerminalSize size, const std::string& statusLine,
                         bool monochrome);

// The steps of DrawMapCells, each on the canvas of the disc: the ground in
// the light of the moment, each pixel sampled at nine points, a coast's at sixteen; the stored
// places as land; the rim and the range rings; the fields' lines; the beam;
// the places' paths; the station.
void PaintGround(MapCanvas& canvas, const MapDisc& disc, const MapModel& model);
void PaintPlacesAsLand(MapCanvas& canvas, const MapDisc& disc, const std::vector<MapPlace>& places);
void PaintRings(MapCanvas& canvas, const MapDisc& disc, const std::vector<MapRing>& rings);
void PaintLines(MapCanvas& canvas, const MapDisc& disc, const std::vector<MapLine>& lines, MapMark mark);
void PaintAntenna(MapCanvas& canvas, const MapDisc& disc, const MapAntenna& antenna);
void PaintPaths(MapCanvas& canvas, const MapDisc& disc, const MapModel& model, const std::vector<MapPlace>& places);
void PaintStation(MapCanvas& canvas, const MapDisc& disc);

// What the last row says besides the place: whether a rotator takes R and
// L, and where the antenna points ("antenna 262\xF8"), empty without one.
struct MapStatusExtras {
  bool Rotator = false;
  std::string Antenna;
};

// The last row: "W6 Los Angeles: 262° 1733 mi, long path 82° 23149 mi; G
// grid, any other key returns", in the map's unit, with the antenna and
// the rotator's keys where given. Where it does not fit width, the keys and
// then the long path are said shorter, and the place's name is cut.
std::string MapStatusLine(const MapModel& model, const MapPlace& place, int width, const MapStatusExtras& extras = {});

}  // namespace tarvek
