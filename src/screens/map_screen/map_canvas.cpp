/*
 * Turns the map's pixels into character cells and places the labels on them. MarkPixel draws on a
 * canvas whose ground is already filled in, CanvasCells folds each pair of pixel rows into one row
 * of cells, choosing between PixelColor and the monochrome glyphs, and MapLabels::Put then
 * overwrites cells of that picture. Labels come last because CanvasCells builds a new picture from
 * the canvas and knows nothing of them.
 */
#include "screens/map_screen/map_canvas.h"

namespace tarvek {

namespace {

int GroundColor(GroundKind ground, LightKind light) {
  using namespace map_colors;
  if (ground == GroundKind::Outside) return Outside;
  bool land = ground == GroundKind::Land;
  switch (light) {
    case LightKind::Day: return land ? LandDay : SeaDay;
    case LightKind::GreyLine: return land ? LandGrey : SeaGrey;
    case LightKind::Night: return land ? LandNight : SeaNight;
  }
  return Outside;
}

int RingColor(GroundKind ground, LightKind light) {
  using namespace map_colors;
  // Ground that is not land counts as sea here; MarkPixel keeps rings off Outside pixels.
  bool land = ground == GroundKind::Land;
  if (light == LightKind::Night) return land ? RingLandNight : RingSeaNight;
  return land ? RingLand : RingSea;
}

// A monochrome display has no colours: the cell's glyph tells land from sea,
// and the lines apart. Of the cell's two pixels the one with the higher mark
// shows, land before sea where the marks are alike; a ring or a field's line
// over land leaves the land's shade.
Cell MonochromeCell(const MapCanvasPixel& top, const MapCanvasPixel& bottom) {
  // The mark counts in steps of 4 and the ground adds 3 at most, so a higher mark outranks any
  // ground: a border over dark land weighs 4 + 2 = 6 against 3 for unmarked land by day. Equal
  // weights show the top pixel.
  auto weight = [](const MapCanvasPixel& pixel) {
    return static_cast<int>(pixel.Mark) * 4 + (pixel.Ground == GroundKind::Land ? 2 : 0) +
           (pixel.Light == LightKind::Day ? 1 : 0);
  };
  const MapCanvasPixel& shown = weight(top) >= weight(bottom) ? top : bottom;
  bool land = shown.Ground == GroundKind::Land;
  Cell ground{' ', 0x07};
  if (land) ground = Cell{static_cast<std::uint8_t>(shown.Light == LightKind::Day ? 177 : 176), 0x07};
  switch (shown.Mark) {
    case MapMark::None:
    case MapMark::Border: return ground;  // borders stand on land: its shade
    case MapMark::Ring:
    case MapMark::Grid: return land ? ground : Cell{250, 0x07};  // a small dot
    case MapMark::Rim: return Cell{250, 0x07};
    case MapMark::BeamEdge: return Cell{':', 0x0F};
    case MapMark::Beam: return Cell{'#', 0x0F};
    case MapMark::LongPath: return Cell{'+', 0x07};
    case MapMark::ShortPath: return Cell{'*', 0x0F};
    case MapMark::Station: return Cell{'@', 0x0F};
  }
  return ground;
}

}  // namespace

void MarkPixel(MapCanvas& canvas, int x, int y, MapMark mark) {
  if (!canvas.Inside(x, y)) return;
  MapCanvasPixel& pixel = canvas.At(x, y);
  // Ground must be set before marks are drawn: a pixel still Outside takes none. Since only a
  // higher mark replaces the one there, lines can be drawn in any order.
  if (pixel.Ground == GroundKind::Outside) return;
  if (static_cast<int>(mark) > static_cast<int>(pixel.Mark)) pixel.Mark = mark;
}

int PixelColor(const MapCanvasPixel& pixel) {
  using namespace map_colors;
  switch (pixel.Mark) {
    case MapMark::None: return GroundColor(pixel.Ground, pixel.Light);
    case MapMark::Border: return Border;
    case MapMark::Ring: return RingColor(pixel.Ground, pixel.Light);
    case MapMark::Grid: return RingColor(pixel.Ground, pixel.Light);
    case MapMark::Rim: return Ring;
    case MapMark::BeamEdge: return BeamEdge;
    case MapMark::Beam: return Beam;
    case MapMark::LongPath: return LongPath;
    case MapMark::ShortPath: return ShortPath;
    case MapMark::Station: return Station;
  }
  return Outside;
}

CellPicture CanvasCells(const MapCanvas& canvas, int rows, bool monochrome) {
  CellPicture picture(rows, canvas.Width);
  // Row 3 takes pixel rows 4 and 5. The halved height drops an odd last pixel row, and the second
  // test stops at the picture's last row.
  for (int row = 1; row <= canvas.Height / 2 && row <= rows; ++row) {
    for (int column = 1; column <= canvas.Width; ++column) {
      const MapCanvasPixel& top = canvas.At(column - 1, 2 * (row - 1));
      const MapCanvasPixel& bottom = canvas.At(column - 1, 2 * (row - 1) + 1);
      // Two pixels a cell: the upper one in the foreground of an upper half block.
      picture.At(row, column) = monochrome ? MonochromeCell(top, bottom)
                                           : Cell{223, MakeFullColorAttribute(PixelColor(top), PixelColor(bottom))};
    }
  }
  return picture;
}

MapLabels::MapLabels(int rows, int columns)
    : rows_(rows), columns_(columns), taken_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

bool MapLabels::Taken(int row, int column) const {
  // Cells off the map count as free, which lets Put look one column past either edge.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return false;
  return taken_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

bool MapLabels::Put(CellPicture& picture, const MapLabel& label, bool monochrome) {
  int width = static_cast<int>(label.Text.size());
  if (width == 0 || label.Row < 1 || label.Row > rows_ || label.Column < 1 || label.Column + width - 1 > columns_) {
    return false;
  }
  // The range takes in one cell on each side: a 3-letter label at column 10 tests 9 to 13. All are
  // tested before the first write, so a refused label leaves the picture unchanged.
  for (int column = label.Column - 1; column <= label.Column + width; ++column) {
    if (Taken(label.Row, column)) return false;
  }
  std::uint16_t attribute = monochrome ? 0x0F : MakeFullColorAttribute(label.Color, map_colors::LabelBehind);
  for (int i = 0; i < width; ++i) {
    int column = label.Column + i;
    picture.At(label.Row, column) = Cell{static_cast<std::uint8_t>(label.Text[static_cast<std::size_t>(i)]), attribute};
    taken_[static_cast<std::size_t>((label.Row - 1) * columns_ + (column - 1))] = true;
  }
  return true;
}

}  // namespace tarvek
