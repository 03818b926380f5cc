// The terminal map's cells: land and water where they are in half-block
// pixels of the PC colours at 80x25 and 160x50, day, night and the grey
// line, the two paths, the last row, shade glyphs in monochrome.
#include "screens/map_screen/map_cells.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/geo/sun_position.h"
#include "model/map_model/world.h"
#include "tests/support/sun_meridian.h"
#include "tests/support/supplied_world.h"

namespace tarvek {

using namespace std::chrono;

namespace {

// The colour of the pixel a place falls on: the upper half block's
// foreground, or the background below it.
int ColorAt(const CellPicture& picture, TerminalSize size, MapPoint point) {
  MapPixel pixel = PixelOf(DiscOf(size), point);
  const Cell& cell = picture.At(pixel.Y / 2 + 1, pixel.X + 1);
  EXPECT_EQ(cell.Character, 223) << "a half block";
  return pixel.Y % 2 == 0 ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
}

// -1 where the cell holds a label.
int ColorOfPixel(const CellPicture& picture, int x, int y) {
  const Cell& cell = picture.At(y / 2 + 1, x + 1);
  if (cell.Character != 223) return -1;
  return y % 2 == 0 ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
}

// The ground's colour where a place falls: its pixel, or where the rim, a
// path or a label is drawn over it, the nearest pixel round it that shows
// the ground.
int GroundColorAt(const CellPicture& picture, TerminalSize size, MapPoint point) {
  MapDisc disc = DiscOf(size);
  double x = disc.CentreX + point.X * disc.Radius;
  double y = disc.CentreY - point.Y * disc.Radius;
  auto isLine = [](int color) {
    return color < 0 || color == map_colors::Ring || color == map_colors::ShortPath || color == map_colors::LongPath ||
           color == map_colors::Station;
  };
  int best = -1;
  double nearest = 1e9;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int px = static_cast<int>(std::floor(x)) + dx;
      int py = static_cast<int>(std::floor(y)) + dy;
      int color = ColorOfPixel(picture, px, py);
      double distance = std::hypot(px + 0.5 - x, py + 0.5 - y);
      if (!isLine(color) && distance < nearest) {
        nearest = distance;
        best = color;
      }
    }
  }
  return best;
}

// Land or sea by a day's colours: the ground's own, or a ring's darker shade of it.
enum class DayGround { Land, Sea, Other };
DayGround DayGroundOf(int color) {
  if (color == map_colors::LandDay || color == map_colors::RingLand) return DayGround::Land;
  if (color == map_colors::SeaDay || color == map_colors::RingSea) return DayGround::Sea;
  return DayGround::Other;
}

MapModel Model(const GeoPosition& station, std::optional<sys_seconds> moment = std::nullopt) {
  MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, moment);
  AddMapPlace(model, "W6", "Los Angeles", {34.05, -118.24});
  return model;
}

}  // namespace

TEST(MapCells, LandAndWaterWhereTheyAreAtEverySize) {
  struct Point {
    const char* Name;
    GeoPosition Position;
    DayGround Ground;
  };
  // Well inside land and sea even at 80x25, where a pixel is some 500 miles
  // across, and away from the borders that 160x50 draws (the Sahara's point
  // is inside Libya): the Caspian Sea shows from 160x50 on.
  const Point points[] = {
      {"the Sahara", {27, 17}, DayGround::Land},       {"Australia", {-25, 134}, DayGround::Land},
      {"Greenland", {72, -42}, DayGround::Land},       {"Antarctica", {-80, 0}, DayGround::Land},
      {"the Pacific", {0, -150}, DayGround::Sea},      {"the Atlantic", {30, -40}, DayGround::Sea},
      {"the Indian Ocean", {-20, 80}, DayGround::Sea},
  };
  const GeoPosition stations[] = {{41.93, -87.82}, {-33.87, 151.21}, {40.42, -3.70}, {90, 0}};
  for (TerminalSize size : {TerminalSize{25, 80}, TerminalSize{50, 160}}) {
    for (const GeoPosition& station : stations) {
      MapModel model = Model(station);
      CellPicture picture = DrawMapCells(model, model.Places[0], size, "status", false);
      ASSERT_EQ(picture.Rows, size.Rows);
      ASSERT_EQ(picture.Columns, size.Columns);
      for (const Point& point : points) {
        SCOPED_TRACE(std::to_string(size.Columns) + "x" + std::to_string(size.Rows) + " from " +
                     std::to_string(station.Latitude) + ": " + point.Name);
        EXPECT_EQ(DayGroundOf(GroundColorAt(picture, size, ProjectAzimuthal(model.Centre, point.Position))),
                  point.Ground);
      }
      if (size.Columns >= 160) {
        EXPECT_EQ(DayGroundOf(GroundColorAt(picture, size, ProjectAzimuthal(model.Centre, {42, 51}))), DayGround::Sea)
            << "the Caspian Sea";
      }
      // Outside the disc: black; the last row is the status line.
      EXPECT_EQ(AttributeForeground(picture.At(1, 1).Attribute), map_colors::Outside);
      EXPECT_EQ(picture.At(size.Rows, 1).Character, 's');
    }
  }
}

TEST(MapCells, DayNightAndTheGreyLineInTheirColours) {
  TerminalSize size{50, 160};
  const sys_seconds moments[] = {sys_days{year{2024} / June / 20}, sys_days{year{2024} / December / 21} + hours{12}};
  for (sys_seconds moment : moments) {
    MapModel model = Model({41.93, -87.82}, moment);
    CellPicture picture = DrawMapCells(model, model.Places[0], size, "", false);
    GeoPosition sun = SubsolarPoint(moment);
    auto along = [&](double arc) { return AlongSunMeridian(sun, arc); };
    auto colorOf = [&](const GeoPosition& place) {
      return GroundColorAt(picture, size, ProjectAzimuthal(model.Centre, place));
    };
    auto is = [&](const GeoPosition& place, int sea, int land) {
      int color = colorOf(place);
      return color == sea || color == land;
    };
    EXPECT_TRUE(is(along(20), map_colors::SeaDay, map_colors::LandDay)) << colorOf(along(20));
    EXPECT_TRUE(is(along(93), map_colors::SeaGrey, map_colors::LandGrey)) << colorOf(along(93));
    EXPECT_TRUE(is(along(110), map_colors::SeaNight, map_colors::LandNight)) << colorOf(along(110));
  }
}

TEST(MapCells, PathsStationLabelsAndStatusLine) {
  TerminalSize size{50, 160};
  MapModel model = Model({41.93, -87.82});
  const MapPlace& place = model.Places[0];
  std::string status = MapStatusLine(model, place, size.Columns);
  EXPECT_EQ(status, "W6 Los Angeles: 262\xF8 1733 mi, long path 82\xF8 23149 mi; G grid, any other key returns");
  CellPicture picture = DrawMapCells(model, place, size, status, false);
  // The short path in yellow halfway to the place, the long path in light red
  // halfway out the other way; the station white at the centre.
  EXPECT_EQ(ColorAt(picture, size, {place.Point.X / 2, place.Point.Y / 2}), map_colors::ShortPath);
  EXPECT_EQ(ColorAt(picture, size, {-place.Point.X * 3, -place.Point.Y * 3}), map_colors::LongPath);
  MapPixel centre = PixelOf(DiscOf(size), {});
  EXPECT_EQ(AttributeForeground(picture.At(centre.Y / 2 + 1, centre.X + 1).Attribute) == map_colors::Station ||
                AttributeFullBackground(picture.At(centre.Y / 2 + 1, centre.X + 1).Attribute) == map_colors::Station,
            true);
  // The prefix beside the place's point; N at the rim's top.
  MapPixel at = PixelOf(DiscOf(size), place.Point);
  EXPECT_EQ(picture.At(at.Y / 2 + 1, at.X + 2).Character, 'W');
  EXPECT_EQ(picture.At(at.Y / 2 + 1, at.X + 3).Character, '6');
  std::string last;
  for (int column = 1; column <= size.Columns; ++column)
    last += static_cast<char>(picture.At(size.Rows, column).Character);
  EXPECT_EQ(last.substr(0, status.size()), status);
  // In kilometres; on a narrower terminal the figures are shortened first,
  // then the place's name is cut with an ellipsis, never mid-word without one.
  model.Unit = RangeUnit::Kilometres;
  EXPECT_EQ(MapStatusLine(model, place, 100),
            "W6 Los Angeles: 262\xF8 2790 km, long path 82\xF8 37255 km; G grid, any other key returns");
  EXPECT_EQ(MapStatusLine(model, place, 80),
            "W6 Los Angeles: 262\xF8 2790 km, LP 82\xF8 37255 km; G grid, any other key returns");
  EXPECT_EQ(MapStatusLine(model, place, 70),
            "W6 Lo...: 262\xF8 2790 km, LP 82\xF8 37255 km; G grid, any other key returns");
  // With a rotator: where the antenna points and the keys that turn it.
  model.Unit = RangeUnit::Miles;
  MapStatusExtras rotator{true, "antenna 262\xF8"};
  EXPECT_EQ(MapStatusLine(model, place, 160, rotator),
            "W6 Los Angeles: 262\xF8 1733 mi, long path 82\xF8 23149 mi; antenna 262\xF8; R and L turn, G grid, any "
            "other key returns");
  EXPECT_EQ(MapStatusLine(model, place, 80, rotator),
            "W6: 262\xF8 1733 mi, LP 82\xF8 23149 mi; antenna 262\xF8; R L G, any other key returns");
  for (int width : {80, 120, 160}) EXPECT_LE(MapStatusLine(model, place, width, rotator).size(), width);
  // A rotator's fault is said in the place page's words, cut to the row.
  MapStatusExtras fault{true, "Rotator: cannot connect to localhost:4533 (Connection refused)"};
  EXPECT_EQ(MapStatusLine(model, place, 160, fault),
            "W6 Los Ang...: 262\xF8 1733 mi, long path 82\xF8 23149 mi; Rotator: cannot connect to localhost:4533 "
            "(Connection refused); R and L turn, G grid, any other key returns");
  EXPECT_EQ(MapStatusLine(model, place, 80, fault),
            "W6: 262\xF8 1733 mi, LP 82\xF8 23149 mi; Rotator: can...; R L G, any other key returns");
  for (int width : {80, 100, 120, 160}) EXPECT_LE(MapStatusLine(model, place, width, fault).size(), width);
}

// A place just left of the rim's N, S or E: its prefix moves aside and the
// letter stays (UA1 stood where N stands at 120x40). Left of W is off the disc.
TEST(MapCells, APrefixNeverCoversTheRimsLetters) {
  for (TerminalSize size : {TerminalSize{25, 80}, TerminalSize{40, 120}}) {
    MapDisc disc = DiscOf(size);
    const double pixel = 1 / disc.Radius;
    const std::pair<MapPoint, char> letters[] = {
        {{0, 1 - 2 * pixel}, 'N'}, {{0, -1 + 2 * pixel}, 'S'}, {{1 - 2 * pixel, 0}, 'E'}};
    for (const auto& [letter, name] : letters) {
      for (int cellsLeft = 1; cellsLeft <= 3; ++cellsLeft) {
        SCOPED_TRACE(std::string(1, name) + " " + std::to_string(cellsLeft) + " at " + std::to_string(size.Columns));
        MapModel model = Model({41.93, -87.82});
        MapPoint near{letter.X - cellsLeft * pixel, letter.Y};
        std::optional<GeoPosition> position = UnprojectAzimuthal(model.Centre, near);
        ASSERT_TRUE(position.has_value());
        AddMapPlace(model, "UA1", "Near the rim", *position);
        const MapPlace& place = model.Places.back();
        CellPicture picture = DrawMapCells(model, place, size, "", false);
        MapPixel at = PixelOf(disc, letter);
        EXPECT_EQ(picture.At(at.Y / 2 + 1, at.X + 1).Character, name);
        std::string shown;
        for (const Cell& cell : picture.Cells) shown += static_cast<char>(cell.Character);
        EXPECT_NE(shown.find("UA1"), std::string::npos) << "the prefix is shown whole";
      }
    }
  }
}

TEST(MapCells, MonochromeTellsLandFromSeaByShade) {
  TerminalSize size{25, 80};
  MapModel model = Model({41.93, -87.82});
  CellPicture picture = DrawMapCells(model, model.Places[0], size, "", true);
  // The glyphs in the cell a place falls on and its neighbours: a ring may
  // cross it (a small dot).
  auto glyphsAt = [&](const GeoPosition& place) {
    MapPixel pixel = PixelOf(DiscOf(size), ProjectAzimuthal(model.Centre, place));
    std::string glyphs;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx)
        glyphs += static_cast<char>(picture.At(pixel.Y / 2 + 1 + dy, pixel.X + 1 + dx).Character);
    }
    return glyphs;
  };
  std::string land = glyphsAt({23, 13});
  EXPECT_NE(land.find('\xB1'), std::string::npos) << "land is a medium shade";
  EXPECT_EQ(land.find(' '), std::string::npos);
  std::string sea = glyphsAt({0, -150});
  EXPECT_NE(sea.find(' '), std::string::npos) << "sea is blank";
  EXPECT_EQ(sea.find('\xB1'), std::string::npos);
  for (const Cell& cell : picture.Cells) EXPECT_LT(cell.Attribute, 0x100) << "no colour backgrounds";
}

}  // namespace tarvek

namespace tarvek {

// A screen keeps the ground and draws the beam, the paths and the labels
// over it: the picture is the same as one drawn whole, for every heading,
// with and without the fields, and the ground is not touched by the frame.
TEST(MapCells, AFrameOverAKeptGroundIsTheWholeFrame) {
  auto moment = sys_days{year{2024} / 6 / 20} + hours{12};
  MapModel model = MakeMapModel({41.93, -87.82}, SuppliedWorld(), RangeUnit::Miles, moment);
  MapModel marked = model;
  AddMapPlace(marked, "W6", "Los Angeles", {34.05, -118.24});
  for (TerminalSize size : {TerminalSize{25, 80}, TerminalSize{50, 160}}) {
    for (bool grid : {false, true}) {
      MapGround ground = DrawMapGround(model, size, grid);
      const std::vector<MapCanvasPixel> before = ground.Canvas.Pixels;
      for (double heading : {0.0, 95.0, 262.0}) {
        MapCellsOptions options;
        options.WithPaths = {marked.Places.back()};
        options.Grid = grid;
        options.Antenna = MapAntenna{heading, 40};
        options.StatusLine = "status";
        CellPicture whole = DrawMapCells(model, size, options);
        CellPicture over = DrawMapOver(ground, model, options);
        int differing = 0;
        for (int row = 1; row <= size.Rows; ++row) {
          for (int column = 1; column <= size.Columns; ++column) {
            const Cell& a = whole.At(row, column);
            const Cell& b = over.At(row, column);
            differing += a.Character != b.Character || a.Attribute != b.Attribute;
          }
        }
        EXPECT_EQ(differing, 0) << size.Columns << "x" << size.Rows << " grid " << grid << " heading " << heading;
      }
      bool unchanged = true;
      for (std::size_t i = 0; i < before.size(); ++i) {
        unchanged = unchanged && before[i].Mark == ground.Canvas.Pixels[i].Mark;
      }
      EXPECT_TRUE(unchanged) << "the kept ground stays as drawn";
    }
  }
}

}  // namespace tarvek

namespace tarvek {

// A ring, a field's line and a border each show on every ground in every
// light: never the night's ground nor the labels' black, land and sea still
// told apart under a ring, a border never the shade of a ring or the rim.
TEST(MapCells, LinesStandApartFromEveryGround) {
  const int nightOrBlack[] = {map_colors::SeaNight, map_colors::LandNight, map_colors::LabelBehind};
  for (LightKind light : {LightKind::Day, LightKind::GreyLine, LightKind::Night}) {
    auto color = [&](GroundKind ground, MapMark mark) { return PixelColor(MapCanvasPixel{ground, light, mark}); };
    for (MapMark mark : {MapMark::Ring, MapMark::Grid}) {
      SCOPED_TRACE(static_cast<int>(light) * 10 + static_cast<int>(mark));
      int overSea = color(GroundKind::Sea, mark);
      int overLand = color(GroundKind::Land, mark);
      EXPECT_NE(overSea, overLand);
      for (int night : nightOrBlack) {
        EXPECT_NE(overSea, night);
        EXPECT_NE(overLand, night);
      }
      EXPECT_NE(overSea, color(GroundKind::Sea, MapMark::None));
      EXPECT_NE(overLand, color(GroundKind::Land, MapMark::None));
      EXPECT_NE(overLand, color(GroundKind::Land, MapMark::Border));
    }
    int border = color(GroundKind::Land, MapMark::Border);
    EXPECT_NE(border, color(GroundKind::Land, MapMark::None));
    EXPECT_NE(border, color(GroundKind::Land, MapMark::Rim));
  }
}

}  // namespace tarvek
