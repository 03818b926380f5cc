// Windows at and beyond the edges callers keep to: shadows at the right
// edge and at the foot of the screen, and windows too small or inside out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/console/console.h"
#include "runtime/windows/window.h"
#include "tests/support/console_test.h"
#include "tests/windows/ui_checks.h"

namespace tarvek {

namespace {

using WindowEdges = ConsoleTest;

constexpr std::uint8_t Block = 219;

TEST_F(WindowEdges, ShadowAtTheRightEdgeIsCutAtColumnEighty) {
  for (int right : {79, 80}) {
    SCOPED_TRACE(testing::Message() << "right " << right);
    MarkScreen('.');
    DrawWindow(5, 60, 10, static_cast<float>(right), 14, 4, WindowLayout::Plain, FrameStyle::SingleLine, 0,
               ExplodeMode::ProportionalStep, "");
    EXPECT_EQ(At(5, right).Character, 191);
    for (int row = 6; row <= 9; ++row) EXPECT_EQ(At(row, 80).Character, right == 79 ? Block : 179) << row;
    EXPECT_EQ(At(10, 80).Character, right == 79 ? Block : 217);
    EXPECT_EQ(At(5, 80).Character, right == 79 ? '.' : 191);
    EXPECT_EQ(TextAt(11, 61, 20), "." + Repeat(Block, 19));  // the bottom strip from column 62 to the edge
    // Nothing wrapped onto the next rows, nothing scrolled.
    for (int row = 1; row <= ScreenRows; ++row) EXPECT_EQ(At(row, 1).Character, '.') << row;
    EXPECT_EQ(Row(12), std::string(80, '.'));
    EXPECT_EQ(OutputRow(), 12);
    EXPECT_EQ(OutputColumn(), 1);
  }
}

TEST_F(WindowEdges, ShadowOnRowTwentyFourDoesNotScroll) {
  MarkScreen('.');
  MoveCursor(1, 1);
  PrintText(Target::Screen, "first row", NoLineEnd);
  DrawWindow(15, 10, 23, 40, 14, 4, WindowLayout::Footer, FrameStyle::DoubleLine, 0, ExplodeMode::StepOne, "");
  EXPECT_EQ(TextAt(1, 1, 10), "first row.");
  EXPECT_EQ(TextAt(23, 10, 31), Pc({200}) + Repeat(205, 29) + Pc({188}));
  EXPECT_EQ(TextAt(24, 11, 33), "." + Repeat(Block, 31) + ".");  // columns 12 to 42
  EXPECT_EQ(Row(25), std::string(80, '.'));
  EXPECT_EQ(OutputRow(), 25);  // the row below the strip, without a line end
  EXPECT_EQ(OutputColumn(), 1);

  // With a title printed last, the position is below the top border again.
  DrawWindow(15, 10, 23, 40, 14, 4, WindowLayout::Footer, FrameStyle::DoubleLine, 0, ExplodeMode::NoExplode, "Title");
  EXPECT_EQ(TextAt(1, 1, 10), "first row.");
  EXPECT_EQ(OutputRow(), 16);
  EXPECT_EQ(OutputColumn(), 1);
}

TEST_F(WindowEdges, DegenerateWindowsStayInsideTheirCellsAndTheScreen) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float top, left, bottom, right;
    WindowLayout layout;
    // The cells the window and its shadow may cover, after normalisation; none when last < first.
    int firstRow, firstColumn, lastRow, lastColumn;
  };
  const Case cases[] = {
      {"bottom above top", 12, 10, 5, 30, WindowLayout::Plain, 1, 1, 0, 0},
      {"right left of left", 5, 40, 10, 20, WindowLayout::TwoColumns, 1, 1, 0, 0},
      {"all beyond the ranges, inside out", 30, 85, -5, -3, WindowLayout::FourPanes, 1, 1, 0, 0},
      {"one column", 5, 30, 10, 30, WindowLayout::FourPanes, 5, 30, 11, 32},
      {"two columns, no room for a divider", 5, 30, 10, 31, WindowLayout::HeaderTwoColumnsFooter, 5, 30, 11, 33},
      {"one row", 6, 10, 6, 40, WindowLayout::HeaderAndFooter, 6, 10, 7, 42},
      {"two rows", 6, 10, 7, 40, WindowLayout::TwoColumnsFooter, 6, 10, 8, 42},
      {"in the bottom right corner", 22, 78, 23, 80, WindowLayout::HeaderAndFooter, 22, 78, 24, 80},
      {"at the last column", 20, 80, 23, 80, WindowLayout::FourPanes, 20, 80, 24, 80},
      {"all coordinates zero", 0, 0, 0, 0, WindowLayout::TwoRows, 1, 1, 4, 5},
      {"no numbers", nan, nan, nan, nan, WindowLayout::Footer, 1, 1, 4, 5},
      {"infinities", -inf, -inf, inf, inf, WindowLayout::FourPanes, 1, 1, 24, 80},
  };
  for (const Case& c : cases) {
    for (ExplodeMode mode :
         {ExplodeMode::NoExplode, ExplodeMode::ProportionalStep, ExplodeMode::StepThree, ExplodeMode::StepOne}) {
      SCOPED_TRACE(testing::Message() << c.what << ", mode " << static_cast<int>(mode));
      MarkScreen('.');
      DrawWindow(c.top, c.left, c.bottom, c.right, 14, 4, c.layout, FrameStyle::DoubleLine, 0, mode, "A long title");
      for (int row = 1; row <= ScreenRows; ++row) {
        for (int column = 1; column <= ScreenColumns; ++column) {
          bool mayCover = row >= c.firstRow && row <= c.lastRow && column >= c.firstColumn && column <= c.lastColumn;
          if (!mayCover) {
            ASSERT_EQ(At(row, column), (Cell{'.', Attr(7, 0)})) << row << "," << column;
          }
        }
      }
      EXPECT_EQ(CurrentForeground(), 14);
      EXPECT_EQ(CurrentBackground(), 4);
    }
  }
}

TEST_F(WindowEdges, TooSmallLayoutsKeepTheirBorders) {
  // Footer needs four rows: in three the band would replace the top border,
  // so the window is drawn plain.
  ClearScreen();
  DrawWindow(5, 10, 7, 20, 7, 0, WindowLayout::Footer, FrameStyle::SingleLine, -1, ExplodeMode::NoExplode, "");
  EXPECT_EQ(TextAt(5, 10, 11), Pc({218}) + Repeat(196, 9) + Pc({191}));
  EXPECT_EQ(TextAt(6, 10, 11), Pc({179}) + Repeat(' ', 9) + Pc({179}));
  EXPECT_EQ(TextAt(7, 10, 11), Pc({192}) + Repeat(196, 9) + Pc({217}));

  // HeaderAndFooter needs six rows: with six it has both bands, with five
  // they would overlap and it is drawn plain.
  ClearScreen();
  DrawWindow(5, 10, 10, 20, 7, 0, WindowLayout::HeaderAndFooter, FrameStyle::SingleLine, -1, ExplodeMode::NoExplode,
             "");
  for (int row = 5; row <= 10; ++row)
    EXPECT_EQ(At(row, 10).Character, (row == 7 || row == 8) ? 195 : row == 5 ? 218 : row == 10 ? 192 : 179) << row;
  ClearScreen();
  DrawWindow(5, 10, 9, 20, 7, 0, WindowLayout::HeaderAndFooter, FrameStyle::SingleLine, -1, ExplodeMode::NoExplode, "");
  for (int row = 6; row <= 8; ++row) EXPECT_EQ(TextAt(row, 10, 11), Pc({179}) + Repeat(' ', 9) + Pc({179})) << row;

  // Without a column for the divider the layout is drawn without it: here
  // the header band and the footer band remain.
  ClearScreen();
  DrawWindow(5, 10, 12, 11, 7, 0, WindowLayout::HeaderTwoColumnsFooter, FrameStyle::SingleLine, -1,
             ExplodeMode::NoExplode, "");
  const char* expected[] = {"\xda\xbf", "\xb3\xb3", "\xc3\xb4", "\xb3\xb3",
                            "\xb3\xb3", "\xc3\xb4", "\xb3\xb3", "\xc0\xd9"};
  for (int row = 5; row <= 12; ++row) EXPECT_EQ(TextAt(row, 10, 2), expected[row - 5]) << row;

  // One column wide: the left border alone.
  ClearScreen();
  DrawWindow(5, 30, 7, 30, 7, 0, WindowLayout::Plain, FrameStyle::SingleLine, -1, ExplodeMode::NoExplode, "");
  EXPECT_EQ(TextAt(5, 29, 3), Pc({' ', 218, ' '}));
  EXPECT_EQ(TextAt(6, 29, 3), Pc({' ', 179, ' '}));
  EXPECT_EQ(TextAt(7, 29, 3), Pc({' ', 192, ' '}));
}

}  // namespace

}  // namespace tarvek
