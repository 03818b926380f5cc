#include "screens/map_screen/map_cells.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/geo/long_path.h"

namespace tarvek {

namespace {

// What a pixel shows, before it becomes a colour or a glyph.
enum class Paint {
  Outside,
  SeaDay,
  SeaGrey,
  SeaNight,
  LandDay,
  LandGrey,
  LandNight,
  Ring,
  LongPath,
  ShortPath,
  Station
};

struct Canvas {
  int Width = 0;
  int Height = 0;
  std::vector<Paint> Pixels;
  Paint& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};

Paint GroundPaint(const Surface& surface) {
  bool land = surface.Ground == GroundKind::Land;
  switch (surface.Light) {
    case LightKind::Day: return land ? Paint::LandDay : Paint::SeaDay;
    case LightKind::GreyLine: return land ? Paint::LandGrey : Paint::SeaGrey;
    case LightKind::Night: return land ? Paint::LandNight : Paint::SeaNight;
  }
  return Paint::Outside;
}

int ColorOf(Paint paint) {
  using namespace map_colors;
  switch (paint) {
    case Paint::Outside: return Outside;
    case Paint::SeaDay: return SeaDay;
    case Paint::SeaGrey: return SeaGrey;
    case Paint::SeaNight: return SeaNight;
    case Paint::LandDay: return LandDay;
    case Paint::LandGrey: return LandGrey;
    case Paint::LandNight: return LandNight;
    case Paint::Ring: return Ring;
    case Paint::LongPath: return LongPath;
    case Paint::ShortPath: return ShortPath;
    case Paint::Station: return Station;
  }
  return Outside;
}

// A monochrome display has no colours: the cell's glyph tells land from sea,
// and the lines apart.
Cell MonochromeCell(Paint top, Paint bottom) {
  auto rank = [](Paint paint) { return static_cast<int>(paint); };
  Paint shown = rank(top) >= rank(bottom) ? top : bottom;
  switch (shown) {
    case Paint::Outside:
    case Paint::SeaDay:
    case Paint::SeaGrey:
    case Paint::SeaNight: return Cell{' ', 0x07};
    case Paint::LandDay: return Cell{177, 0x07};  // medium shade
    case Paint::LandGrey:
    case Paint::LandNight: return Cell{176, 0x07};  // light shade
    case Paint::Ring: return Cell{250, 0x07};       // a small dot
    case Paint::LongPath: return Cell{'+', 0x07};
    case Paint::ShortPath: return Cell{'*', 0x0F};
    case Paint::Station: return Cell{'@', 0x0F};
  }
  return Cell{' ', 0x07};
}

void PaintLine(Canvas& canvas, const MapDisc& disc, const MapLine& line, Paint paint) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    double x0 = disc.CentreX + line[i - 1].X * disc.Radius;
    double y0 = disc.CentreY - line[i - 1].Y * disc.Radius;
    double x1 = disc.CentreX + line[i].X * disc.Radius;
    double y1 = disc.CentreY - line[i].Y * disc.Radius;
    int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2)) + 1;
    for (int s = 0; s <= steps; ++s) {
      double t = static_cast<double>(s) / steps;
      int x = static_cast<int>(std::floor(x0 + (x1 - x0) * t));
      int y = static_cast<int>(std::floor(y0 + (y1 - y0) * t));
      if (canvas.Inside(x, y) && canvas.At(x, y) != Paint::Outside) canvas.At(x, y) = paint;
    }
  }
}

// Text written over the map's cells: each character on the colours of the
// pixels below it.
void WriteText(CellPicture& picture, int row, int column, const std::string& text, bool monochrome) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int at = column + static_cast<int>(i);
    if (row < 1 || row >= picture.Rows || at < 1 || at > picture.Columns) continue;
    Cell& cell = picture.At(row, at);
    int background = monochrome ? 0 : AttributeFullBackground(cell.Attribute);
    cell.Character = static_cast<std::uint8_t>(text[i]);
    cell.Attribute = monochrome ? 0x0F : MakeFullColorAttribute(map_colors::Text, background);
  }
}

}  // namespace

MapDisc DiscOf(TerminalSize size) {
  double width = size.Columns;
  double height = 2.0 * std::max(size.Rows - 1, 1);
  MapDisc disc;
  disc.CentreX = width / 2;
  disc.CentreY = height / 2;
  disc.Radius = std::min(width, height) / 2;
  return disc;
}

MapPixel PixelOf(const MapDisc& disc, MapPoint point) {
  return {static_cast<int>(std::floor(disc.CentreX + point.X * disc.Radius)),
          static_cast<int>(std::floor(disc.CentreY - point.Y * disc.Radius))};
}

CellPicture DrawMapCells(const MapModel& model, const MapPlace& place, TerminalSize size, const std::string& statusLine,
                         bool monochrome) {
  MapDisc disc = DiscOf(size);
  Canvas canvas;
  canvas.Width = size.Columns;
  canvas.Height = 2 * std::max(size.Rows - 1, 1);
  canvas.Pixels.assign(static_cast<std::size_t>(canvas.Width) * static_cast<std::size_t>(canvas.Height),
                       Paint::Outside);

  // Land and sea in the light of the moment, the rim and the range rings,
  // each a pixel's width.
  std::vector<MapRing> rings = RangeRings(model.Unit);
  const double pixel = 1 / disc.Radius;
  for (int y = 0; y < canvas.Height; ++y) {
    for (int x = 0; x < canvas.Width; ++x) {
      MapPoint point{(x + 0.5 - disc.CentreX) / disc.Radius, (disc.CentreY - (y + 0.5)) / disc.Radius};
      double distance = std::hypot(point.X, point.Y);
      if (distance > 1) continue;
      Paint paint = GroundPaint(SurfaceAt(model, point));
      if (distance > 1 - pixel) paint = Paint::Ring;
      for (const MapRing& ring : rings) {
        if (std::fabs(distance - ring.Distance) < pixel / 2) paint = Paint::Ring;
      }
      canvas.At(x, y) = paint;
    }
  }

  // The two ways round to the place, the short one on top; the station.
  MapPaths paths = PathsTo(place);
  if (PathKindOf(model, place) == PathKind::Directions) {
    PaintLine(canvas, disc, paths.LongFromCentre, Paint::LongPath);
    PaintLine(canvas, disc, paths.LongToPlace, Paint::LongPath);
    PaintLine(canvas, disc, paths.Short, Paint::ShortPath);
  }
  MapPixel centre = PixelOf(disc, {});
  for (int dy = -1; dy <= 0; ++dy) {
    for (int dx = -1; dx <= 0; ++dx) {
      if (canvas.Inside(centre.X + dx, centre.Y + dy)) canvas.At(centre.X + dx, centre.Y + dy) = Paint::Station;
    }
  }

  // Two pixels a cell: the upper one in the foreground of an upper half block.
  CellPicture picture(size.Rows, size.Columns);
  for (int row = 1; row < size.Rows; ++row) {
    for (int column = 1; column <= size.Columns; ++column) {
      Paint top = canvas.At(column - 1, 2 * (row - 1));
      Paint bottom = canvas.At(column - 1, 2 * (row - 1) + 1);
      if (monochrome) {
        picture.At(row, column) = MonochromeCell(top, bottom);
      } else {
        picture.At(row, column) = Cell{223, MakeFullColorAttribute(ColorOf(top), ColorOf(bottom))};
      }
    }
  }

  // The four directions at the rim, and the place's prefix beside its point.
  auto cellOf = [&](MapPoint point) {
    MapPixel at = PixelOf(disc, point);
    return std::pair{at.Y / 2 + 1, at.X + 1};
  };
  const std::pair<int, int> rim[] = {cellOf({0, 1 - 2 * pixel}), cellOf({0, -1 + 2 * pixel}),
                                     cellOf({1 - 2 * pixel, 0}), cellOf({-1 + 2 * pixel, 0})};
  // The prefix beside the place's point: right of it, else left of it, else
  // on the row above or below, where it covers none of the rim's letters.
  if (HasMapPoint(place.Point)) {
    auto [placeRow, placeColumn] = cellOf(place.Point);
    int length = static_cast<int>(place.Prefix.size());
    auto coversRim = [&rim, length](int row, int column) {
      for (auto [rimRow, rimColumn] : rim) {
        if (rimRow == row && rimColumn >= column && rimColumn < column + length) return true;
      }
      return false;
    };
    int right = std::min(placeColumn + 1, size.Columns - length + 1);
    int left = std::max(placeColumn - length, 1);
    const std::pair<int, int> spots[] = {
        {placeRow, right}, {placeRow, left}, {placeRow - 1, right}, {placeRow + 1, right}};
    std::pair<int, int> spot = spots[0];
    for (auto candidate : spots) {
      if (!coversRim(candidate.first, candidate.second) && candidate.first >= 1 && candidate.first < size.Rows) {
        spot = candidate;
        break;
      }
    }
    WriteText(picture, spot.first, spot.second, place.Prefix, monochrome);
  }
  // The rim's letters last: nothing covers them.
  const char* letters[] = {"N", "S", "E", "W"};
  for (int i = 0; i < 4; ++i) WriteText(picture, rim[i].first, rim[i].second, letters[i], monochrome);

  std::string line = statusLine.substr(0, static_cast<std::size_t>(size.Columns));
  for (int column = 1; column <= size.Columns; ++column) {
    char ch = column <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column - 1)] : ' ';
    picture.At(size.Rows, column) = Cell{static_cast<std::uint8_t>(ch), 0x07};
  }
  return picture;
}

std::string MapStatusLine(const MapModel& model, const MapPlace& place, int width) {
  BothPaths paths = LongPathOf(place.Beam, PathKindOf(model, place));
  bool miles = model.Unit == RangeUnit::Miles;
  auto range = [miles](int mi, int km) { return std::to_string(miles ? mi : km) + (miles ? " mi" : " km"); };
  // The degree sign of the PC's character set.
  const std::string degrees(1, '\xF8');
  const std::string keys = "; any key returns";
  // The figures as they fit, longest first: the name is cut only when even
  // the short path alone leaves it no room.
  std::vector<std::string> tails;
  switch (paths.Kind) {
    case PathKind::Directions: {
      std::string shortPath =
          ": " + std::to_string(paths.ShortBearing) + degrees + " " + range(paths.ShortMiles, paths.ShortKilometres);
      std::string longPath =
          std::to_string(paths.LongBearing) + degrees + " " + range(paths.LongMiles, paths.LongKilometres);
      tails = {shortPath + ", long path " + longPath + keys, shortPath + ", long " + longPath + keys, shortPath + keys};
      break;
    }
    case PathKind::StationItself:
      tails = {": the station itself, no direction" + keys, ": the station itself" + keys};
      break;
    case PathKind::Antipode:
      tails = {": the antipode, every direction a long path" + keys, ": the antipode" + keys};
      break;
    case PathKind::NoAnswer: tails = {keys}; break;
  }
  std::string head = place.Prefix + " " + place.Place;
  std::size_t room = width > 0 ? static_cast<std::size_t>(width) : 0;
  for (const std::string& tail : tails) {
    if (head.size() + tail.size() <= room) return head + tail;
  }
  // Cut with an ellipsis, the figures kept.
  const std::string& tail = tails.back();
  std::size_t left = room > tail.size() ? room - tail.size() : 0;
  if (left > 3) return head.substr(0, left - 3) + "..." + tail;
  return (head + tail).substr(0, room);
}

}  // namespace tarvek
