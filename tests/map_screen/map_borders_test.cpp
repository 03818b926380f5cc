// The country borders on the terminal map: drawn where the disc is about a
// hundred pixels across or more, on land only.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/map_screen/map_cells.h"
#include "tests/support/supplied_world.h"

namespace tarvek {

namespace {

int ColorOfPixel(const CellPicture& picture, int x, int y) {
  const Cell& cell = picture.At(y / 2 + 1, x + 1);
  return y % 2 == 0 ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
}

// Whether a border pixel lies within reach pixels of a place's pixel.
bool BorderNear(const CellPicture& picture, TerminalSize size, MapPoint point, int reach) {
  MapPixel at = PixelOf(DiscOf(size), point);
  for (int y = at.Y - reach; y <= at.Y + reach; ++y) {
    for (int x = at.X - reach; x <= at.X + reach; ++x) {
      if (x < 0 || y < 0 || x >= size.Columns || y >= 2 * (size.Rows - 1)) continue;
      if (ColorOfPixel(picture, x, y) == map_colors::Border) return true;
    }
  }
  return false;
}

int BorderPixels(const CellPicture& picture, TerminalSize size) {
  int count = 0;
  for (int y = 0; y < 2 * (size.Rows - 1); ++y) {
    for (int x = 0; x < size.Columns; ++x) count += ColorOfPixel(picture, x, y) == map_colors::Border;
  }
  return count;
}

}  // namespace

TEST(MapBorders, FromAboutAHundredPixelsAcrossAndOnLandOnly) {
  const GeoPosition rhine{48.60, 7.80};
  const GeoPosition atlantic{32.0, -40.0};
  const GeoPosition caspian{42.0, 51.0};  // WDBII runs borders across it: water here
  for (GeoPosition station : {GeoPosition{41.93, -87.82}, GeoPosition{40.42, -3.70}, GeoPosition{-33.87, 151.21}}) {
    MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    AddMapPlace(model, "W6", "Los Angeles", {34.05, -118.24});
    for (TerminalSize size :
         {TerminalSize{25, 80}, TerminalSize{40, 120}, TerminalSize{50, 160}, TerminalSize{67, 240}}) {
      SCOPED_TRACE(std::to_string(station.Latitude) + " at " + std::to_string(size.Columns) + "x" +
                   std::to_string(size.Rows));
      CellPicture picture = DrawMapCells(model, model.Places[0], size, "status", false);
      if (2 * DiscOf(size).Radius < 96) {
        EXPECT_EQ(BorderPixels(picture, size), 0) << "too small a disc for borders";
        continue;
      }
      EXPECT_GT(BorderPixels(picture, size), 50);
      EXPECT_TRUE(BorderNear(picture, size, ProjectAzimuthal(model.Centre, rhine), 1)) << "France and Germany";
      EXPECT_FALSE(BorderNear(picture, size, ProjectAzimuthal(model.Centre, atlantic), 2)) << "the Atlantic";
      MapPixel water = PixelOf(DiscOf(size), ProjectAzimuthal(model.Centre, caspian));
      EXPECT_EQ(ColorOfPixel(picture, water.X, water.Y), map_colors::SeaDay) << "the Caspian";
    }
  }
}

}  // namespace tarvek

namespace tarvek {

// The borders are a hairline: no more than about one land pixel in
// sixteen is border, from three stations at the sizes that show them, so
// that the land of Europe still shows between its borders.
TEST(MapBorders, AHairlineOfTheLand) {
  for (GeoPosition station : {GeoPosition{41.93, -87.82}, GeoPosition{40.42, -3.70}, GeoPosition{-33.87, 151.21}}) {
    MapModel model = MakeMapModel(station, SuppliedWorld(), RangeUnit::Miles, std::nullopt);
    for (TerminalSize size : {TerminalSize{50, 160}, TerminalSize{67, 240}}) {
      SCOPED_TRACE(std::to_string(station.Latitude) + " at " + std::to_string(size.Columns) + "x" +
                   std::to_string(size.Rows));
      CellPicture picture = DrawMapCells(model, size, {});
      int land = 0;
      int border = 0;
      for (int y = 0; y < 2 * (size.Rows - 1); ++y) {
        for (int x = 0; x < size.Columns; ++x) {
          int color = ColorOfPixel(picture, x, y);
          border += color == map_colors::Border;
          land += color == map_colors::Border || color == map_colors::LandDay || color == map_colors::RingLand;
        }
      }
      EXPECT_GT(border, 0);
      EXPECT_LE(border * 100, land * 6) << border << " of " << land << " land pixels";
    }
  }
}

}  // namespace tarvek
