// The map on paper: the model drawn on a cairo surface, the same whatever
// the surface is (PDF, PNG, SVG): the disc as large as the page allows with
// land filled and coastlines and borders stroked, the graticule, the
// labelled range rings, the bearing scale round the rim, every place as a
// dot with its prefix beside it, the station at the centre and the title
// block, above the disc on an upright page and beside it on a wide one.
// Labels, dots and lines grow with the paper more slowly than the disc does,
// so that a larger paper shows more labels rather than larger ones.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>

#include "model/map_model/map_model.h"

namespace tarvek {

// The texts of the title block.
struct MapPageText {
  std::string StationLine;    // as the printed listing's cover names the station
  std::string LocatedAtLine;  // "Located at  41.93 Degrees N 87.82 Degrees W"
  std::string Date;           // the day the map is drawn, "2026-12-25"
  std::string WorldSource;    // "GSHHG 2.3.7 crude"
  std::string PrefixSource;   // "QTH.DAT"
};

// What is drawn over the map besides the places: the Maidenhead grid, and
// one place's short and long path.
struct MapOverlays {
  bool Grid = false;
  std::optional<MapPlace> Path;
  std::string PathCallsign;  // where the path is to a callsign: named with it
};

// Where the page put the disc and the title block (in points), and how the
// labels fared.
struct MapPageLayout {
  double CentreX = 0;
  double CentreY = 0;
  double Radius = 0;
  // The size of labels, dots and lines against those of A4 and Letter (1).
  double Scale = 1;
  bool TitleShown = true;    // false on a picture too small for the title block beside or above the disc
  bool TitleBeside = false;  // the title block left of the disc, on a wide page
  double Margin = 36;        // round the page: half an inch, less on a small picture
  double TitleX = 0;         // the title block's left edge and width
  double TitleWidth = 0;
  int RingStep = 0;  // the range rings' step in the map's unit
  int Drawn = 0;     // places drawn: those with a position on the globe
  int Labelled = 0;
  int LeftOut = 0;      // labels left out where they would overlap others, a dot or a ring's figure
  int GridSquares = 0;  // Maidenhead squares whose lines are drawn
  int FieldsNamed = 0;  // Maidenhead fields whose letters are drawn
};

// Where the disc and the title block go on a page of that size, with
// extraTitleLines lines in the title block beyond its own. The disc is
// fitted to the shorter side; the title block stands beside it (a wide
// page) or above it (an upright one) where it leaves the disc at least four
// fifths of that size, and is left out where it does not (a small or an odd
// picture: 640x480, 320x240).
MapPageLayout LayOutMapPage(double width, double height, int extraTitleLines = 0);

// Draws the page (width and height in points) on cr. The land is filled
// from a raster of rasterDotsPerPoint dots a point (2 for paper, the output's
// own resolution for a picture), the rest is drawn as lines and text.
MapPageLayout DrawMapPage(cairo_t* cr, const MapModel& model, const MapPageText& text, double width, double height,
                          double rasterDotsPerPoint, const MapOverlays& overlays = {});

}  // namespace tarvek
