// The terminal map probed as an operator reads it, from three stations at
// the sizes a terminal has: the range rings leave the ground readable (no
// more than a tenth of the disc, and land shows under them), islands show,
// and every label can be read on whatever lies beneath it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "screens/map_screen/map_cells.h"
#include "tests/support/supplied_world.h"

namespace tarvek {

namespace {

struct Station {
  const char* Name;
  GeoPosition Position;
};
// None of them so near a probed place, or its antipode, that the station's
// mark or the rim covers it.
const Station Stations[] = {{"Chicago", {41.93, -87.82}}, {"Cape Town", {-33.92, 18.42}}, {"Moscow", {55.75, 37.62}}};

const TerminalSize Sizes[] = {{25, 80}, {40, 120}, {50, 160}};

std::string SizeName(TerminalSize size) { return std::to_string(size.Columns) + "x" + std::to_string(size.Rows); }

// The map of a station by day with every stored prefix, as the screen has it.
MapModel StoredModel(const GeoPosition& station, RangeUnit unit = RangeUnit::Miles) {
  MapModel model = MakeMapModel(station, SuppliedWorld(), unit, std::nullopt);
  EXPECT_EQ(AddPrefixFilePlaces(model, TARVEK_QTH_DAT), 0);
  return model;
}

enum class Shown { Land, Sea, Label, Other };

// What a pixel shows by day: land or sea (a ring's shade of either counts
// as its ground), or a label's cell, or anything else.
Shown GroundOf(const CellPicture& picture, int x, int y) {
  if (x < 0 || y < 0 || x >= picture.Columns || y / 2 + 1 >= picture.Rows) return Shown::Other;
  const Cell& cell = picture.At(y / 2 + 1, x + 1);
  if (cell.Character != 223) return Shown::Label;
  int color = y % 2 == 0 ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
  if (color == map_colors::LandDay || color == map_colors::RingLand) return Shown::Land;
  if (color == map_colors::SeaDay || color == map_colors::RingSea) return Shown::Sea;
  return Shown::Other;
}

bool IsRing(const CellPicture& picture, int x, int y) {
  const Cell& cell = picture.At(y / 2 + 1, x + 1);
  int color = y % 2 == 0 ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
  return color == map_colors::RingLand || color == map_colors::RingSea;
}

// The 16 PC colours as a VGA shows them, and WCAG's contrast of two.
constexpr std::array<unsigned, 16> Palette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

double Luminance(int color) {
  auto linear = [](unsigned channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  unsigned rgb = Palette[static_cast<std::size_t>(color)];
  return 0.2126 * linear(rgb >> 16) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

double Contrast(int a, int b) {
  double la = Luminance(a);
  double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST(MapProbe, TheContrastOfThePcColoursIsWcags) {
  EXPECT_NEAR(Contrast(15, 0), 21, 1e-9);
  EXPECT_NEAR(Contrast(15, 14), 1.07, 0.01);  // white on the yellow short path, as labels once stood
  EXPECT_NEAR(Contrast(15, 10), 1.33, 0.01);  // white on light-green land
}

// Ring pixels, the rim not counted, are no more than a tenth of the disc's
// pixels at any size from 80x25 on, in miles and in kilometres.
TEST(MapProbe, RingsCoverNoMoreThanATenthOfTheDisc) {
  const TerminalSize sizes[] = {{25, 80},  {26, 84},  {28, 90},  {30, 100}, {34, 110}, {40, 120},
                                {45, 140}, {50, 160}, {60, 200}, {67, 240}, {100, 320}};
  for (RangeUnit unit : {RangeUnit::Miles, RangeUnit::Kilometres}) {
    MapModel model = StoredModel(Stations[0].Position, unit);
    for (TerminalSize size : sizes) {
      CellPicture picture = DrawMapCells(model, size, {});
      MapDisc disc = DiscOf(size);
      int inDisc = 0;
      int ring = 0;
      for (int y = 0; y < 2 * (size.Rows - 1); ++y) {
        for (int x = 0; x < size.Columns; ++x) {
          if (std::hypot(x + 0.5 - disc.CentreX, y + 0.5 - disc.CentreY) > disc.Radius) continue;
          if (GroundOf(picture, x, y) == Shown::Label) continue;
          ++inDisc;
          ring += IsRing(picture, x, y);
        }
      }
      SCOPED_TRACE(SizeName(size) + (unit == RangeUnit::Miles ? " in miles" : " in km"));
      EXPECT_GT(ring, 0) << "rings are drawn";
      EXPECT_LE(ring, inDisc / 10) << ring << " of " << inDisc;
    }
  }
}

// Land within a pixel of a place: its own pixel or one of the eight round it.
bool LandNear(const CellPicture& picture, MapPixel at) {
  bool land = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) land = land || GroundOf(picture, at.X + dx, at.Y + dy) == Shown::Land;
  }
  return land;
}

// Land shows as land at its place, under a ring or not: Greenland from
// Chicago at 80x25 on its own pixel; the British Isles, Japan and New
// Zealand at 160x50 from each station, on their pixel or one beside it (a
// pixel there is some 250 miles across: a narrow island is less than half
// of it).
TEST(MapProbe, LandShowsAtItsPlaceUnderTheRings) {
  struct Case {
    TerminalSize Size;
    const char* Name;
    GeoPosition Place;
    bool FromChicagoOnly;
  };
  const Case cases[] = {
      {{25, 80}, "Greenland", {72, -40}, true},
      {{50, 160}, "Great Britain", {53, -1.5}, false},
      {{50, 160}, "Ireland", {53.3, -8}, false},
      {{50, 160}, "Japan: Honshu", {36.5, 138.5}, false},
      {{50, 160}, "Japan: Hokkaido", {43.4, 142.8}, false},
      {{50, 160}, "New Zealand: North Island", {-38.5, 176}, false},
      {{50, 160}, "New Zealand: South Island", {-43.8, 171}, false},
  };
  for (const Station& station : Stations) {
    MapModel model = StoredModel(station.Position);
    for (const Case& c : cases) {
      if (c.FromChicagoOnly && &station != &Stations[0]) continue;
      CellPicture picture = DrawMapCells(model, c.Size, {});
      MapPixel at = PixelOf(DiscOf(c.Size), ProjectAzimuthal(model.Centre, c.Place));
      EXPECT_TRUE(c.FromChicagoOnly ? GroundOf(picture, at.X, at.Y) == Shown::Land : LandNear(picture, at))
          << c.Name << " from " << station.Name << " at " << SizeName(c.Size);
    }
  }
}

// Islands an operator looks for have land within a pixel of their centre
// at 160x50, from each station (Hawaii's centre the middle of its chain):
// those with a stored prefix by their place, the others (Sicily) by the
// part of them a pixel holds.
TEST(MapProbe, IslandsShowAt160x50) {
  const std::pair<const char*, GeoPosition> islands[] = {
      {"Iceland", {64.9, -18.6}},        {"Newfoundland", {48.6, -56.0}}, {"Hawaii", {20.8, -157.0}},
      {"Puerto Rico", {18.2, -66.5}},    {"Sri Lanka", {7.8, 80.7}},      {"Taiwan", {23.7, 121.0}},
      {"Luzon", {16.0, 121.0}},          {"Tasmania", {-42.0, 146.6}},    {"Sicily", {37.5, 14.1}},
      {"the Falklands", {-51.7, -59.3}},
  };
  const TerminalSize size{50, 160};
  for (const Station& station : Stations) {
    MapModel model = StoredModel(station.Position);
    CellPicture picture = DrawMapCells(model, size, {});
    for (const auto& [name, place] : islands) {
      MapPixel at = PixelOf(DiscOf(size), ProjectAzimuthal(model.Centre, place));
      EXPECT_TRUE(LandNear(picture, at)) << name << " from " << station.Name;
    }
  }
}

// Every label's cell, at every size and from every station, with a place
// whose prefix lies on its own short path, the rings' figures or the
// fields' letters, and the antenna's beam: its letters against the cell behind them at least 4.5:1.
TEST(MapProbe, EveryLabelCanBeRead) {
  for (const Station& station : Stations) {
    MapModel model = StoredModel(station.Position);
    MapModel marked = MakeMapModel(station.Position, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    // Due west of the station at some 2000 miles: its prefix, right of its
    // point, stands on its short path.
    AddMapPlace(marked, "W6", "West", UnprojectAzimuthal(model.Centre, PointAt(270, 0.16)).value());
    for (auto [size, grid] : {std::pair{Sizes[0], false},
                              {Sizes[0], true},
                              {Sizes[1], false},
                              {Sizes[1], true},
                              {Sizes[2], false},
                              {Sizes[2], true}}) {
      MapCellsOptions options;
      options.WithPaths = marked.Places;
      options.Grid = grid;
      options.Antenna = MapAntenna{270, 60};
      CellPicture picture = DrawMapCells(model, size, options);
      int labels = 0;
      std::string text;
      for (int row = 1; row < size.Rows; ++row) {
        for (int column = 1; column <= size.Columns; ++column) {
          const Cell& cell = picture.At(row, column);
          if (cell.Character == 223) continue;
          ++labels;
          text += static_cast<char>(cell.Character);
          int foreground = AttributeForeground(cell.Attribute);
          int background = AttributeFullBackground(cell.Attribute);
          EXPECT_GE(Contrast(foreground, background), 4.5) << "'" << cell.Character << "' at " << row << "," << column
                                                           << " " << SizeName(size) << " from " << station.Name;
        }
      }
      EXPECT_NE(text.find("W6"), std::string::npos) << SizeName(size) << " from " << station.Name;
      EXPECT_GE(labels, 6);
    }
  }
}

}  // namespace tarvek

namespace tarvek {

namespace {

int PixelColorOf(const CellPicture& picture, int x, int y) {
  const Cell& cell = picture.At(y / 2 + 1, x + 1);
  if (cell.Character != 223) return -1;
  return y % 2 == 0 ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
}

bool IsLineColor(int color) {
  return color == map_colors::RingSea || color == map_colors::RingLand || color == map_colors::RingSeaNight ||
         color == map_colors::RingLandNight;
}

bool IsNightGround(int color) {
  return color == map_colors::SeaNight || color == map_colors::LandNight || color == map_colors::LabelBehind;
}

}  // namespace

// G puts the fields' lines in the rings' place and changes nothing else: at
// noon in Greenwich, with day and night on the disc, the pixels that change
// (a ring's pixel going back to its ground not counted) are field lines,
// which are not the night's colours, and no more than an eighth of the disc.
TEST(MapProbe, TheFieldsLinesLeaveTheGroundReadable) {
  auto moment = std::chrono::sys_days{std::chrono::year{2024} / 6 / 20} + std::chrono::hours{12};
  for (const Station& station : Stations) {
    MapModel model = MakeMapModel(station.Position, SuppliedWorld(), RangeUnit::Miles, moment);
    ASSERT_EQ(AddPrefixFilePlaces(model, TARVEK_QTH_DAT), 0);
    for (TerminalSize size : Sizes) {
      SCOPED_TRACE(std::string(station.Name) + " at " + SizeName(size));
      MapCellsOptions withGrid;
      withGrid.Grid = true;
      CellPicture off = DrawMapCells(model, size, {});
      CellPicture on = DrawMapCells(model, size, withGrid);
      MapDisc disc = DiscOf(size);
      int inDisc = 0;
      int lines = 0;
      int otherwise = 0;
      for (int y = 0; y < 2 * (size.Rows - 1); ++y) {
        for (int x = 0; x < size.Columns; ++x) {
          if (std::hypot(x + 0.5 - disc.CentreX, y + 0.5 - disc.CentreY) > disc.Radius - 1) continue;
          int before = PixelColorOf(off, x, y);
          int after = PixelColorOf(on, x, y);
          if (before < 0 || after < 0) continue;  // a label's cell
          ++inDisc;
          if (before == after || IsLineColor(before)) continue;
          if (IsLineColor(after) && !IsNightGround(after)) {
            ++lines;
          } else {
            ++otherwise;
          }
        }
      }
      EXPECT_GT(lines, 0) << "some lines are drawn";
      EXPECT_LE(lines, inDisc / 8) << lines << " of " << inDisc;
      EXPECT_EQ(otherwise, 0) << "the ground and its light stay as they were";
    }
  }
}

}  // namespace tarvek
