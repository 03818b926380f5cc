// The map on paper: the model drawn on a cairo surface, the same whatever
// the surface is (PDF, PNG, SVG): the disc as large as the page allows with
// land filled and coastlines stroked, the graticule, the labelled range
// rings, the bearing scale round the rim, every place as a dot with its
// prefix beside it, the station at the centre and the title block.
#pragma once

#include <cairo.h>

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

// Where the page put the disc (in points), and how the labels fared.
struct MapPageLayout {
  double CentreX = 0;
  double CentreY = 0;
  double Radius = 0;
  int Drawn = 0;  // places drawn: those with a position on the globe
  int Labelled = 0;
  int LeftOut = 0;  // labels left out where they would overlap others, a dot or a ring's figure
};

// Where the disc goes on a page of that size.
MapPageLayout LayOutMapPage(double width, double height);

// Draws the page (width and height in points) on cr. The land is filled
// from a raster of rasterDotsPerPoint dots a point (2 for paper, the output's
// own resolution for a picture), the rest is drawn as lines and text.
MapPageLayout DrawMapPage(cairo_t* cr, const MapModel& model, const MapPageText& text, double width, double height,
                          double rasterDotsPerPoint);

}  // namespace tarvek
