// The terminal map's pixels and the step from them to cells: each pixel
// holds the ground under it, its light and what is drawn on it; two pixels
// make a cell (an upper half block in the 16 PC colours, or a shade glyph
// on a monochrome display). Labels stand on dark cells of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/map_model/map_model.h"
#include "runtime/console/screen.h"

namespace tarvek {

// The PC colours of the terminal map.
namespace map_colors {
inline constexpr int Outside = 0;    // black around the disc
inline constexpr int SeaDay = 9;     // light blue
inline constexpr int SeaNight = 1;   // blue
inline constexpr int SeaGrey = 3;    // cyan: the grey line
inline constexpr int LandDay = 10;   // light green
inline constexpr int LandNight = 2;  // green
inline constexpr int LandGrey = 6;   // brown: the grey line
// A range ring (and a field's line) is a light line that keeps land and sea
// apart under it and is neither the night's ground nor the labels' black:
// light cyan over sea and grey over land by day and on the grey line, dark
// grey over sea and grey over land at night.
inline constexpr int RingSea = 11;
inline constexpr int RingLand = 7;
inline constexpr int RingSeaNight = 8;
inline constexpr int RingLandNight = 7;
inline constexpr int Border = 4;       // the country borders, on land: red, unlike a ring or the rim
inline constexpr int Ring = 8;         // the rim: dark grey against the black round the disc
inline constexpr int Beam = 13;        // where the antenna points: light magenta
inline constexpr int BeamEdge = 5;     // the edges of its beam: magenta
inline constexpr int ShortPath = 14;   // yellow
inline constexpr int LongPath = 12;    // light red
inline constexpr int Station = 15;     // white, at the centre
inline constexpr int Text = 15;        // N E S W and the place's prefix, on black
inline constexpr int RingText = 7;     // a ring's figure, on black
inline constexpr int GridText = 11;    // a field's letters, on black
inline constexpr int LabelBehind = 0;  // the cell behind every label
}  // namespace map_colors

// What is drawn over the ground of a pixel, lowest first: a later mark
// covers an earlier one.
enum class MapMark : std::uint8_t {
  None,
  Border,     // a country border, on land only
  Ring,       // a range ring: a darker shade of the ground, which still shows
  Grid,       // a line between Maidenhead fields: drawn as a ring is
  Rim,        // the edge of the disc
  BeamEdge,   // the edges of the antenna's beam
  LongPath,   // a place's long path
  ShortPath,  // a place's short path
  Beam,       // where the antenna points: over the paths, which it may follow
  Station,    // the centre
};

struct MapCanvasPixel {
  GroundKind Ground = GroundKind::Outside;
  LightKind Light = LightKind::Day;
  MapMark Mark = MapMark::None;
};

struct MapCanvas {
  int Width = 0;
  int Height = 0;
  std::vector<MapCanvasPixel> Pixels;  // row by row from the top

  MapCanvas(int width, int height)
      : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  MapCanvasPixel& At(int x, int y) {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
  }
  const MapCanvasPixel& At(int x, int y) const {
    return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
  }
};

// Marks the pixel, where it lies on the disc, with mark unless a higher mark stands there.
void MarkPixel(MapCanvas& canvas, int x, int y, MapMark mark);

// The PC colour a pixel shows.
int PixelColor(const MapCanvasPixel& pixel);

// The canvas as the rows 1 to canvas.Height / 2 of a picture of rows rows
// and canvas.Width columns (the rows below are left blank).
CellPicture CanvasCells(const MapCanvas& canvas, int rows, bool monochrome);

// Text put on the picture: each of its cells dark behind its letters, which
// are in color (bright white on a monochrome display).
struct MapLabel {
  int Row = 0;
  int Column = 0;
  std::string Text;
  int Color = 15;
};

// The labels of a picture, each put only where it fits the map's rows
// whole and meets no label put before it (nor touches one on its row).
class MapLabels {
 public:
  MapLabels(int rows, int columns);
  // Puts the label, or answers false and leaves it out.
  bool Put(CellPicture& picture, const MapLabel& label, bool monochrome);
  // Whether the cell holds a label.
  bool Taken(int row, int column) const;

 private:
  int rows_;
  int columns_;
  std::vector<bool> taken_;
};

}  // namespace tarvek
