#include "screens/map_screen/map_cells.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/geo/long_path.h"
#include "model/map_model/grid_fields.h"
#include "model/map_model/world.h"

namespace tarvek {

namespace {

// The labels put on the map, each on a dark cell: the places' prefixes
// first, then N E S W at the rim, the rings' figures, the fields' letters,
// each only where the ones before it leave room.
void PutLabels(CellPicture& picture, const MapGround& ground, const MapCellsOptions& options) {
  const MapDisc& disc = ground.Disc;
  int mapRows = std::max(picture.Rows - 1, 1);
  MapLabels labels(mapRows, picture.Columns);
  const double pixel = 1 / disc.Radius;
  auto cellOf = [&](MapPoint point) {
    MapPixel at = PixelOf(disc, point);
    return std::pair{at.Y / 2 + 1, at.X + 1};
  };
  auto put = [&](int row, int column, const std::string& text, int color) {
    return labels.Put(picture, MapLabel{row, column, text, color}, options.Monochrome);
  };
  // The rim's four directions first: a place's prefix never covers them.
  const std::pair<MapPoint, const char*> directions[] = {
      {{0, 1 - 2 * pixel}, "N"}, {{0, -1 + 2 * pixel}, "S"}, {{1 - 2 * pixel, 0}, "E"}, {{-1 + 2 * pixel, 0}, "W"}};
  for (const auto& [point, letter] : directions) {
    auto [row, column] = cellOf(point);
    put(row, column, letter, map_colors::Text);
  }
  for (const MapPlace& place : options.WithPaths) {
    if (!HasMapPoint(place.Point)) continue;
    auto [row, column] = cellOf(place.Point);
    int width = static_cast<int>(place.Prefix.size());
    // Right of the point, else left of it, else on the row above or below.
    int right = std::min(column + 1, picture.Columns - width + 1);
    if (!put(row, right, place.Prefix, map_colors::Text) && !put(row, column - width, place.Prefix, map_colors::Text) &&
        !put(row - 1, right, place.Prefix, map_colors::Text)) {
      put(row + 1, right, place.Prefix, map_colors::Text);
    }
  }
  // Each ring's figure where the ring crosses the line straight down from
  // the station, just right of it.
  for (const MapRing& ring : ground.Rings) {
    auto [row, column] = cellOf({0, -ring.Distance});
    put(row, column + 1, std::to_string(ring.Figure), map_colors::RingText);
  }
  for (const MapLabel& label : ground.FieldLabels) put(label.Row, label.Column, label.Text, label.Color);
}

// The fields' letters that fit: where both their cells lie wholly inside the
// field (on a terminal most fields are a few pixels across: the letters of
// the larger ones, the far side's and those of a large terminal, show).
std::vector<MapLabel> FieldLabelsOf(const MapModel& model, const MapDisc& disc) {
  std::vector<MapLabel> labels;
  auto fieldAt = [&](double x, double y) -> int {
    std::optional<GeoPosition> at =
        UnprojectAzimuthal(model.Centre, {(x - disc.CentreX) / disc.Radius, (disc.CentreY - y) / disc.Radius});
    if (!at) return -1;
    int east = std::clamp(static_cast<int>(std::floor((at->Longitude + 180) / 20)), 0, 17);
    int north = std::clamp(static_cast<int>(std::floor((at->Latitude + 90) / 10)), 0, 17);
    return east * 18 + north;
  };
  for (const MapFieldName& field : GridFields(model).Names) {
    MapPixel at = PixelOf(disc, field.Point);
    int row = at.Y / 2 + 1;
    int column = at.X + 1;
    int number = (field.Name[0] - 'A') * 18 + (field.Name[1] - 'A');
    bool inside = true;
    for (int dx = 0; dx < 2 && inside; ++dx) {
      for (int dy = 0; dy < 2 && inside; ++dy) {
        // The corners of each of the label's pixels.
        for (double cx : {0.05, 0.95}) {
          for (double cy : {0.05, 0.95}) {
            inside = inside && fieldAt(column - 1 + dx + cx, 2 * (row - 1) + dy + cy) == number;
          }
        }
      }
    }
    if (inside) labels.push_back(MapLabel{row, column, field.Name, map_colors::GridText});
  }
  return labels;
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

void PaintGround(MapCanvas& canvas, const MapDisc& disc, const MapModel& model) {
  // The ground is looked up on a lattice of half pixels: each pixel's
  // corners, the middles of its sides and its centre, the corners and sides
  // shared with its neighbours. Where those nine agree, the pixel is what
  // they say; where they do not (a coast, a lake, an island), sixteen points
  // spread over it decide: land where six of them or more are (three eighths:
  // an island narrower than a pixel still shows where it lies across two).
  const int latticeWidth = 2 * canvas.Width + 1;
  auto pointOf = [&](double x, double y) {
    return MapPoint{(x - disc.CentreX) / disc.Radius, (disc.CentreY - y) / disc.Radius};
  };
  // 1 land, 0 sea or outside; the light at each pixel's centre.
  std::vector<std::uint8_t> above(static_cast<std::size_t>(latticeWidth));
  std::vector<std::uint8_t> middle(above.size());
  std::vector<std::uint8_t> below(above.size());
  std::vector<LightKind> light(static_cast<std::size_t>(canvas.Width));
  auto latticeRow = [&](int v, std::vector<std::uint8_t>& land, bool withLight) {
    double y = v / 2.0;
    for (int u = 0; u < latticeWidth; ++u) {
      MapPoint point = pointOf(u / 2.0, y);
      std::optional<GeoPosition> place;
      if (point.X * point.X + point.Y * point.Y <= 1) place = UnprojectAzimuthal(model.Centre, point);
      land[static_cast<std::size_t>(u)] = place && IsLand(*model.World, *place) ? 1 : 0;
      if (withLight && u % 2 == 1)
        light[static_cast<std::size_t>(u / 2)] = place ? LightAt(model, *place) : LightKind::Day;
    }
  };
  latticeRow(0, above, false);
  for (int y = 0; y < canvas.Height; ++y) {
    double rowDistance = std::fabs(y + 0.5 - disc.CentreY);
    if (rowDistance > disc.Radius + 1) {
      // A row wholly outside the disc: nothing to look up, the next row's top is sea.
      std::fill(above.begin(), above.end(), 0);
      continue;
    }
    latticeRow(2 * y + 1, middle, true);
    latticeRow(2 * y + 2, below, false);
    for (int x = 0; x < canvas.Width; ++x) {
      MapPoint centre = pointOf(x + 0.5, y + 0.5);
      if (centre.X * centre.X + centre.Y * centre.Y > 1) continue;
      auto at = [&](const std::vector<std::uint8_t>& row, int u) { return row[static_cast<std::size_t>(u)]; };
      int left = 2 * x;
      int lattice = 0;
      for (int u = left; u <= left + 2; ++u) lattice += at(above, u) + at(middle, u) + at(below, u);
      bool land = lattice == 9;
      if (lattice > 0 && lattice < 9) {
        int landPoints = 0;
        for (int j = 0; j < 4; ++j) {
          for (int i = 0; i < 4; ++i) {
            MapPoint point = pointOf(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
            std::optional<GeoPosition> place = UnprojectAzimuthal(model.Centre, point);
            landPoints += place && IsLand(*model.World, *place);
          }
        }
        land = landPoints >= 6;
      }
      MapCanvasPixel& pixel = canvas.At(x, y);
      pixel.Ground = land ? GroundKind::Land : GroundKind::Sea;
      pixel.Light = light[static_cast<std::size_t>(x)];
    }
    std::swap(above, below);
  }
}

void PaintPlacesAsLand(MapCanvas& canvas, const MapDisc& disc, const std::vector<MapPlace>& places) {
  for (const MapPlace& place : places) {
    MapPixel at = PixelOf(disc, place.Point);
    if (canvas.Inside(at.X, at.Y) && canvas.At(at.X, at.Y).Ground != GroundKind::Outside) {
      canvas.At(at.X, at.Y).Ground = GroundKind::Land;
    }
  }
}

void PaintRings(MapCanvas& canvas, const MapDisc& disc, const std::vector<MapRing>& rings) {
  for (int y = 0; y < canvas.Height; ++y) {
    for (int x = 0; x < canvas.Width; ++x) {
      if (canvas.At(x, y).Ground == GroundKind::Outside) continue;
      double dx = x + 0.5 - disc.CentreX;
      double dy = y + 0.5 - disc.CentreY;
      double distance = std::hypot(dx, dy);
      if (distance > disc.Radius - 1) {
        MarkPixel(canvas, x, y, MapMark::Rim);
        continue;
      }
      // A ring one pixel thick along the row or the column it runs most
      // along, as a line is drawn: no pixel of it has a neighbour of it on
      // both sides across its way.
      double halfWidth = distance > 0 ? 0.5 * std::max(std::fabs(dx), std::fabs(dy)) / distance : 0.5;
      for (const MapRing& ring : rings) {
        if (std::fabs(distance - ring.Distance * disc.Radius) < halfWidth) MarkPixel(canvas, x, y, MapMark::Ring);
      }
    }
  }
}

void PaintLines(MapCanvas& canvas, const MapDisc& disc, const std::vector<MapLine>& lines, MapMark mark) {
  for (const MapLine& line : lines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      double x0 = disc.CentreX + line[i - 1].X * disc.Radius;
      double y0 = disc.CentreY - line[i - 1].Y * disc.Radius;
      double x1 = disc.CentreX + line[i].X * disc.Radius;
      double y1 = disc.CentreY - line[i].Y * disc.Radius;
      int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2)) + 1;
      for (int s = 0; s <= steps; ++s) {
        double t = static_cast<double>(s) / steps;
        MarkPixel(canvas, static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
                  static_cast<int>(std::floor(y0 + (y1 - y0) * t)), mark);
      }
    }
  }
}

// The smallest disc, in pixels across, that shows the country borders: about
// a hundred (160 by 50 cells give 98); below it they would cover the land.
constexpr double BordersFromDiameter = 96;

// The country borders as a dotted hairline on land: only the land pixels
// whose middle a border passes close by (not those across lakes and seas),
// and of those none that touches one already drawn, so that the land of
// small countries still shows between them and a crowded region (Europe)
// does not turn into a mosaic of borders.
void PaintBorders(MapCanvas& canvas, const MapDisc& disc, const MapModel& model) {
  if (2 * disc.Radius < BordersFromDiameter) return;
  constexpr double PerPixel = 20;      // samples a pixel's width
  constexpr double NearMiddle = 0.15;  // a border's reach from a pixel's middle
  auto touchesABorder = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx != 0 || dy != 0) && canvas.Inside(x + dx, y + dy) &&
            canvas.At(x + dx, y + dy).Mark == MapMark::Border) {
          return true;
        }
      }
    }
    return false;
  };
  for (const MapLine& line : ProjectedBorders(model)) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      double x0 = disc.CentreX + line[i - 1].X * disc.Radius;
      double y0 = disc.CentreY - line[i - 1].Y * disc.Radius;
      double x1 = disc.CentreX + line[i].X * disc.Radius;
      double y1 = disc.CentreY - line[i].Y * disc.Radius;
      int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * PerPixel)) + 1;
      for (int s = 0; s <= steps; ++s) {
        double t = static_cast<double>(s) / steps;
        double px = x0 + (x1 - x0) * t;
        double py = y0 + (y1 - y0) * t;
        int x = static_cast<int>(std::floor(px));
        int y = static_cast<int>(std::floor(py));
        if (std::hypot(px - x - 0.5, py - y - 0.5) > NearMiddle) continue;
        if (!canvas.Inside(x, y) || canvas.At(x, y).Ground != GroundKind::Land || touchesABorder(x, y)) continue;
        MarkPixel(canvas, x, y, MapMark::Border);
      }
    }
  }
}

void PaintAntenna(MapCanvas& canvas, const MapDisc& disc, const MapAntenna& antenna) {
  double half = std::clamp(antenna.BeamWidth, 0.0, 360.0) / 2;
  if (half > 0 && half < 180) {
    PaintLines(canvas, disc,
               {{MapPoint{}, PointAt(antenna.Heading - half, 1)}, {MapPoint{}, PointAt(antenna.Heading + half, 1)}},
               MapMark::BeamEdge);
  }
  PaintLines(canvas, disc, {{MapPoint{}, PointAt(antenna.Heading, 1)}}, MapMark::Beam);
}

void PaintPaths(MapCanvas& canvas, const MapDisc& disc, const MapModel& model, const std::vector<MapPlace>& places) {
  // The long ways round first, so that every short path lies on top.
  for (const MapPlace& place : places) {
    if (PathKindOf(model, place) != PathKind::Directions) continue;
    MapPaths paths = PathsTo(place);
    PaintLines(canvas, disc, {paths.LongFromCentre, paths.LongToPlace}, MapMark::LongPath);
  }
  for (const MapPlace& place : places) {
    if (PathKindOf(model, place) != PathKind::Directions) continue;
    PaintLines(canvas, disc, {PathsTo(place).Short}, MapMark::ShortPath);
  }
}

void PaintStation(MapCanvas& canvas, const MapDisc& disc) {
  MapPixel centre = PixelOf(disc, {});
  for (int dy = -1; dy <= 0; ++dy) {
    for (int dx = -1; dx <= 0; ++dx) MarkPixel(canvas, centre.X + dx, centre.Y + dy, MapMark::Station);
  }
}

// How far apart, in pixels, the fields' lines stand at the least on the
// terminal: nearer, they would cover the ground they divide.
constexpr double GridLinesApart = 10;

MapGround DrawMapGround(const MapModel& model, TerminalSize size, bool grid) {
  MapGround ground;
  ground.Size = size;
  ground.Disc = DiscOf(size);
  ground.Grid = grid;
  ground.Canvas = MapCanvas(size.Columns, 2 * std::max(size.Rows - 1, 1));
  MapCanvas& canvas = ground.Canvas;
  const MapDisc& disc = ground.Disc;
  PaintGround(canvas, disc, model);
  PaintPlacesAsLand(canvas, disc, model.Places);
  PaintBorders(canvas, disc, model);
  // The fields' lines take the rings' place: both together leave little of the ground.
  if (!grid) ground.Rings = RangeRingsFor(model.Unit, disc.Radius);
  PaintRings(canvas, disc, ground.Rings);
  if (grid) {
    // Only the lines that stand a readable distance apart on this disc.
    PaintLines(canvas, disc, GridFieldLines(model, GridLinesApart * 180 / disc.Radius), MapMark::Grid);
    ground.FieldLabels = FieldLabelsOf(model, disc);
  }
  return ground;
}

CellPicture DrawMapOver(const MapGround& ground, const MapModel& model, const MapCellsOptions& options) {
  const TerminalSize size = ground.Size;
  const MapDisc& disc = ground.Disc;
  MapCanvas canvas = ground.Canvas;
  PaintPaths(canvas, disc, model, options.WithPaths);
  if (options.Antenna) PaintAntenna(canvas, disc, *options.Antenna);
  PaintStation(canvas, disc);

  CellPicture picture = CanvasCells(canvas, size.Rows, options.Monochrome);
  PutLabels(picture, ground, options);
  std::string line = options.StatusLine.substr(0, static_cast<std::size_t>(size.Columns));
  for (int column = 1; column <= size.Columns; ++column) {
    char ch = column <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column - 1)] : ' ';
    picture.At(size.Rows, column) = Cell{static_cast<std::uint8_t>(ch), 0x07};
  }
  return picture;
}

CellPicture DrawMapCells(const MapModel& model, TerminalSize size, const MapCellsOptions& options) {
  return DrawMapOver(DrawMapGround(model, size, options.Grid), model, options);
}

CellPicture DrawMapCells(const MapModel& model, const MapPlace& place, TerminalSize size, const std::string& statusLine,
                         bool monochrome) {
  MapCellsOptions options;
  options.WithPaths = {place};
  options.StatusLine = statusLine;
  options.Monochrome = monochrome;
  return DrawMapCells(model, size, options);
}

std::string MapStatusLine(const MapModel& model, const MapPlace& place, int width, const MapStatusExtras& extras) {
  BothPaths paths = LongPathOf(place.Beam, PathKindOf(model, place));
  bool miles = model.Unit == RangeUnit::Miles;
  auto range = [miles](int mi, int km) { return std::to_string(miles ? mi : km) + (miles ? " mi" : " km"); };
  // The degree sign of the PC's character set.
  const std::string degrees(1, '\xF8');
  auto pathsText = [&](const std::string& longPath) {
    switch (paths.Kind) {
      case PathKind::Directions:
        return ": " + std::to_string(paths.ShortBearing) + degrees + " " +
               range(paths.ShortMiles, paths.ShortKilometres) + ", " + longPath + " " +
               std::to_string(paths.LongBearing) + degrees + " " + range(paths.LongMiles, paths.LongKilometres);
      case PathKind::StationItself: return std::string(": the station itself, no direction");
      case PathKind::Antipode: return std::string(": the antipode, every direction a long path");
      case PathKind::NoAnswer: break;
    }
    return std::string();
  };
  std::string antenna = extras.Antenna.empty() ? "" : "; " + extras.Antenna;
  bool turns = extras.Rotator && paths.Kind == PathKind::Directions;
  const std::string keys = turns ? "; R and L turn, G grid, any other key returns" : "; G grid, any other key returns";
  const std::string shortKeys = turns ? "; R L G, any other key returns" : keys;
  const std::string tails[] = {pathsText("long path") + antenna + keys, pathsText("long path") + antenna + shortKeys,
                               pathsText("LP") + antenna + shortKeys};
  // The first tail that leaves room for the prefix and some of the name.
  std::string head = place.Prefix + " " + place.Place;
  std::size_t wanted = std::min(head.size(), place.Prefix.size() + 11);
  std::string tail = tails[2];
  for (const std::string& candidate : tails) {
    if (candidate.size() + wanted <= static_cast<std::size_t>(std::max(width, 0))) {
      tail = candidate;
      break;
    }
  }
  // A long word of the antenna (a rotator's fault) is cut with an ellipsis
  // so that the prefix, the paths and the keys still fit.
  std::size_t fits = static_cast<std::size_t>(std::max(width, 0));
  if (!antenna.empty() && tail.size() + place.Prefix.size() > fits) {
    std::size_t others = tail.size() - antenna.size() + place.Prefix.size();
    std::size_t left = fits > others ? fits - others : 0;  // for "; ", some of the words and "..."
    std::string cut = left >= 10 ? "; " + extras.Antenna.substr(0, left - 5) + "..." : std::string();
    std::size_t at = tail.find(antenna);
    tail.replace(at, antenna.size(), cut);
  }
  std::size_t room = width > static_cast<int>(tail.size()) ? static_cast<std::size_t>(width) - tail.size() : 0;
  if (head.size() > room) {
    // Cut with an ellipsis, two letters of the name at least; else the prefix alone.
    if (room >= place.Prefix.size() + 6) {
      head.resize(room - 3);
      head.erase(head.find_last_not_of(" :,;") + 1);
      head += "...";
    } else {
      head.resize(place.Prefix.size());
    }
  }
  return head + tail;
}

}  // namespace tarvek
