// The spots' dots on the map's picture: a pixel in the band's colour where
// the spot is, the newest calls beside their dots where there is room, the
// status row left alone, marks on a monochrome display.
#include "screens/spots_page/spots_map.h"

#include <gtest/gtest.h>

#include "model/geo/azimuthal.h"
#include "screens/map_screen/map_cells.h"
#include "tests/spots_page/spots_test_data.h"

namespace tarvek {

namespace {

// Longitudes are positive to the east, so Chicago's is negative. DrawMapDots and CellOf must get
// the same centre, or the cells looked at miss the dots.
const GeoPosition Chicago{41.93, -87.82};

struct CellAt {
  int Row = 0;
  int Column = 0;
  bool Top = true;  // the cell's upper pixel
};

// Works the cell out from the projection instead of searching the picture for a dot. Pixels count
// from 0 and cells from 1, with two pixels to a cell's height: pixel X 10, Y 7 is column 11, row
// 4, the lower half.
CellAt CellOf(TerminalSize size, const GeoPosition& place) {
  MapPixel pixel = PixelOf(DiscOf(size), ProjectAzimuthal(PrepareAzimuthal(Chicago), place));
  return {pixel.Y / 2 + 1, pixel.X + 1, pixel.Y % 2 == 0};
}

// A picture of sea everywhere (light blue pixels) and a status row.
CellPicture Sea(TerminalSize size) {
  CellPicture picture(size.Rows, size.Columns);
  // Character 223 is the upper half block: the foreground colours the upper pixel, the background
  // the lower. Both are 9 here, so a dot shows as a change in just one of them.
  for (Cell& cell : picture.Cells) cell = Cell{223, MakeFullColorAttribute(9, 9)};
  for (int column = 1; column <= size.Columns; ++column) picture.At(size.Rows, column) = Cell{'s', 0x07};
  return picture;
}

}  // namespace

TEST(SpotsMap, EachDotInItsBandsColourAndTheNewestNamed) {
  TerminalSize size{25, 80};
  const GeoPosition tokyo{35.68, 139.69};
  const GeoPosition london{51.51, -0.13};
  const GeoPosition sydney{-33.87, 151.21};
  std::vector<MapDot> dots = {
      {"JA1ABC", Band::B20m, tokyo}, {"G4ABC", Band::B40m, london}, {"VK2AB", Band::B15m, sydney}};
  CellPicture picture = Sea(size);
  // The 2 limits the names to the first two dots, so the order of the list matters: Sydney stands
  // last and goes without.
  DrawMapDots(picture, Chicago, dots, 2, false);
  for (const MapDot& dot : dots) {
    SCOPED_TRACE(dot.Call);
    CellAt at = CellOf(size, dot.Position);
    const Cell& cell = picture.At(at.Row, at.Column);
    EXPECT_EQ(cell.Character, 223);
    int shown = at.Top ? AttributeForeground(cell.Attribute) : AttributeFullBackground(cell.Attribute);
    int other = at.Top ? AttributeFullBackground(cell.Attribute) : AttributeForeground(cell.Attribute);
    EXPECT_EQ(shown, BandColor(dot.SpotBand));
    EXPECT_EQ(other, 9) << "the cell's other pixel stays as it was";
  }
  // The two newest named on black beside their dots, the third not.
  auto textRight = [&](const GeoPosition& place, std::size_t length) {
    CellAt at = CellOf(size, place);
    std::string text;
    // Reading stops at the last column, so a name cut off there comes out short and does not
    // match.
    for (int c = at.Column + 1; c <= std::min(size.Columns, at.Column + static_cast<int>(length)); ++c) {
      text += static_cast<char>(picture.At(at.Row, c).Character);
    }
    return text;
  };
  auto textLeft = [&](const GeoPosition& place, std::size_t length) {
    CellAt at = CellOf(size, place);
    std::string text;
    for (int c = at.Column - static_cast<int>(length); c < at.Column; ++c) {
      text += static_cast<char>(picture.At(at.Row, c).Character);
    }
    return text;
  };
  // The side a name takes depends on the room beside its dot, so either one is accepted.
  EXPECT_TRUE(textRight(tokyo, 6) == "JA1ABC" || textLeft(tokyo, 6) == "JA1ABC");
  EXPECT_TRUE(textRight(london, 5) == "G4ABC" || textLeft(london, 5) == "G4ABC");
  EXPECT_NE(textRight(sydney, 5), "VK2AB");
  EXPECT_NE(textLeft(sydney, 5), "VK2AB");
  for (int column = 1; column <= size.Columns; ++column) EXPECT_EQ(picture.At(25, column).Character, 's');
}

TEST(SpotsMap, TwoLabelsNeverMeet) {
  TerminalSize size{25, 80};
  // Two spots of one place: one dot, one name.
  std::vector<MapDot> dots = {{"JA1ABC", Band::B20m, {35.68, 139.69}}, {"JA1XYZ", Band::B20m, {35.7, 139.7}}};
  CellPicture picture = Sea(size);
  // With 12 names allowed, the limit cannot be what keeps the second name off; the first in the
  // list takes the place.
  DrawMapDots(picture, Chicago, dots, 12, false);
  std::string all;
  // The cells are joined row by row, so a name is found wherever it was put.
  for (const Cell& cell : picture.Cells) all += static_cast<char>(cell.Character);
  EXPECT_NE(all.find("JA1ABC"), std::string::npos);
  EXPECT_EQ(all.find("JA1XYZ"), std::string::npos);
}

TEST(SpotsMap, MonochromeDotsAreMarks) {
  TerminalSize size{25, 80};
  CellPicture picture(size.Rows, size.Columns);
  const GeoPosition tokyo{35.68, 139.69};
  // The 0 allows no names, which leaves the mark alone to be checked.
  DrawMapDots(picture, Chicago, {{"JA1ABC", Band::B20m, tokyo}}, 0, true);
  CellAt at = CellOf(size, tokyo);
  // 254 is the small square, one mark for the whole cell, so which half the pixel falls in does
  // not matter.
  EXPECT_EQ(picture.At(at.Row, at.Column).Character, 254);
}

TEST(SpotsMap, OnlyShownSpotsWithACountryAreDots) {
  SpotsBoard board;
  AddSpot(board, LiveSpot("JA1ABC", "14025.0", "1150"), PlaceAnswer("Tokyo", 330, 6288), Noon());
  // This one is on 20 m but its empty answer has no country; the next has a country but is on 40
  // m. Each is left out for one reason only.
  AddSpot(board, LiveSpot("AB1CD/MM", "14025.0", "1151"), SpotAnswer{}, Noon());
  AddSpot(board, LiveSpot("JA2ABC", "7010.0", "1152"), PlaceAnswer("Nagoya", 330, 6300), Noon());
  SetBoardFilter(board, ReadSpotFilter("20m").Filter);
  std::vector<MapDot> dots = MapDotsOf(board);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0].Call, "JA1ABC");
  EXPECT_EQ(dots[0].SpotBand, Band::B20m);
}

}  // namespace tarvek
