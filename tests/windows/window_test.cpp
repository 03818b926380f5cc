// DrawWindow on the screen grid: the main-menu window cell by cell, the
// animation frames, argument normalisation, titles, colours and position.
#include "runtime/windows/window.h"

#include <gtest/gtest.h>

#include "runtime/console/console.h"
#include "tests/support/console_test.h"
#include "tests/windows/ui_checks.h"

namespace tarvek {

namespace {

// Shares the main-menu drawing and the check of one animation frame among the DrawWindow tests.
// They read the finished window from the screen grid and, once KeepFrames is set, the animation
// from the frames the backend has recorded.
class Window : public ConsoleTest {
 protected:
  // The main menu's blue screen, then its window.
  void DrawMainMenuWindow() {
    // The colours come first: ClearScreen fills with the current pair, which is why cells outside
    // the window are expected in 4 on 1.
    SetColors(4, 1);
    ClearScreen();
    DrawWindow(8, 27, 17, 51, 14, 4, WindowLayout::Footer, FrameStyle::DoubleOuterSingleInner, 0,
               ExplodeMode::ProportionalStep, "Main Menu");
  }

  // Corners and one side cell of an animation frame.
  void ExpectBox(const ScreenGrid& frame, const ExplodeBox& box, const FrameGlyphs& g, int index) {
    SCOPED_TRACE("frame " + std::to_string(index + 1));
    // Cells hold codes above 127 as positive numbers while the glyphs are char; without the cast a
    // code such as 201 would not equal its glyph where char is signed.
    auto at = [&](int row, int column) { return static_cast<char>(frame.At(row, column).Character); };
    EXPECT_EQ(at(box.Top, box.Left), g.TopLeft);
    // These checks look one cell in from the corners, so a box needs at least three rows and three
    // columns. The first main-menu box, rows 11 to 13 and columns 37 to 41, is just tall enough.
    EXPECT_EQ(at(box.Top, box.Left + 1), g.Horizontal);
    EXPECT_EQ(at(box.Top, box.Right), g.TopRight);
    EXPECT_EQ(at(box.Bottom, box.Left), g.BottomLeft);
    EXPECT_EQ(at(box.Bottom, box.Right), g.BottomRight);
    EXPECT_EQ(at(box.Top + 1, box.Left), g.Vertical);
    EXPECT_EQ(at(box.Top + 1, box.Left + 1), ' ');
    EXPECT_EQ(at(box.Top + 1, box.Right), g.Vertical);
  }
};

TEST_F(Window, MainMenuWindowCellByCell) {
  DrawMainMenuWindow();
  const std::string blankRow = Pc({186}) + Repeat(' ', 23) + Pc({186});
  // Each string covers columns 27 to 51, 25 characters; row 8 is made of 2 + 9 + 1 + 12 + 1. The
  // band line sits two rows above the bottom border, 17 - 2 = 15.
  const std::string expected[] = {
      Pc({201, 181}) + "Main Menu" + Pc({198}) + Repeat(205, 12) + Pc({187}),  // row 8
      blankRow,
      blankRow,
      blankRow,
      blankRow,
      blankRow,
      blankRow,                                 // rows 9 to 14
      Pc({199}) + Repeat(196, 23) + Pc({182}),  // row 15, the footer band line
      blankRow,                                 // row 16
      Pc({200}) + Repeat(205, 23) + Pc({188}),  // row 17
  };
  for (int row = 8; row <= 17; ++row) EXPECT_EQ(TextAt(row, 27, 25), expected[row - 8]) << "row " << row;

  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      bool inWindow = row >= 8 && row <= 17 && column >= 27 && column <= 51;
      // The shadow is the window's rectangle moved down one row and right two columns, less what
      // the window covers: columns 52 and 53 from row 9, and row 18 from 27 + 2 = 29 to 51 + 2 =
      // 53.
      bool inShadow =
          (row >= 9 && row <= 18 && (column == 52 || column == 53)) || (row == 18 && column >= 29 && column <= 53);
      const Cell& cell = At(row, column);
      if (inWindow) {
        // The characters were compared row by row above, so the colours are enough here.
        EXPECT_EQ(cell.Attribute, Attr(14, 4)) << row << "," << column;
      } else if (inShadow) {
        EXPECT_EQ(cell, (Cell{219, Attr(0, 0)})) << row << "," << column;
      } else {
        EXPECT_EQ(cell, (Cell{' ', Attr(4, 1)})) << row << "," << column;
      }
    }
  }
  EXPECT_EQ(CurrentForeground(), 14);
  EXPECT_EQ(CurrentBackground(), 4);
  // The title was printed last, on row 8.
  EXPECT_EQ(OutputRow(), 9);
  EXPECT_EQ(OutputColumn(), 1);
}

TEST_F(Window, MainMenuWindowGrowsInSixFrames) {
  SetColors(4, 1);
  ClearScreen();
  // Recording begins after the screen is cleared and with an empty list, so the frames counted
  // below are the ones DrawWindow presents.
  backend->KeepFrames = true;
  backend->Frames.clear();
  DrawWindow(8, 27, 17, 51, 14, 4, WindowLayout::Footer, FrameStyle::DoubleOuterSingleInner, 0,
             ExplodeMode::ProportionalStep, "Main Menu");

  // Each side moves two columns and one row a frame until it meets its border. The left side needs
  // five steps from 37 to 27, hence six frames; the top stops at 8 in the fourth frame and the
  // bottom at 17 in the fifth while the columns go on.
  const ExplodeBox boxes[] = {{11, 37, 13, 41}, {10, 35, 14, 43}, {9, 33, 15, 45},
                              {8, 31, 16, 47},  {8, 29, 17, 49},  {8, 27, 17, 51}};
  // An ASSERT, because the code below indexes six frames.
  ASSERT_EQ(backend->Frames.size(), 6u);
  const FrameGlyphs& g = FrameGlyphsOf(FrameStyle::DoubleOuterSingleInner);
  for (int i = 0; i < 6; ++i) ExpectBox(backend->Frames[i], boxes[i], g, i);
  const ScreenGrid& last = backend->Frames[5];
  // The frames use the outer lines only: no footer band, no title, no shadow yet.
  EXPECT_EQ(last.At(15, 27).Character, 186);
  EXPECT_EQ(last.At(15, 28).Character, ' ');
  EXPECT_EQ(last.At(8, 28).Character, 205);
  EXPECT_EQ(last.At(9, 52), (Cell{' ', Attr(4, 1)}));
  EXPECT_EQ(last.At(11, 40).Attribute, Attr(14, 4));
  // Each frame blanks its inside: the first frame's box is gone from the second.
  EXPECT_EQ(backend->Frames[1].At(11, 37).Character, ' ');
}

TEST_F(Window, PrefixPromptGrowsInTwoFramesAndIsThenDrawnWhole) {
  SetColors(14, 1);
  ClearScreen();
  backend->KeepFrames = true;
  backend->Frames.clear();
  DrawWindow(7, 22, 11, 60, 14, 4, WindowLayout::Plain, FrameStyle::DoubleTopBottom, 0, ExplodeMode::ProportionalStep,
             "");

  ASSERT_EQ(backend->Frames.size(), 2u);
  const FrameGlyphs& g = FrameGlyphsOf(FrameStyle::DoubleTopBottom);
  // The sides move nine columns for each row here, so the left one goes from 32 to 23. Another
  // step would reach 14, beyond the window's 22, so the animation stops short and the final
  // drawing supplies columns 22 and 60.
  ExpectBox(backend->Frames[0], {8, 32, 10, 50}, g, 0);
  ExpectBox(backend->Frames[1], {7, 23, 11, 59}, g, 1);
  // The whole window covers the last frame, one column short on each side.
  EXPECT_EQ(TextAt(7, 22, 39), Pc({213}) + Repeat(205, 37) + Pc({184}));
  EXPECT_EQ(TextAt(9, 22, 39), Pc({179}) + Repeat(' ', 37) + Pc({179}));
  EXPECT_EQ(TextAt(11, 22, 39), Pc({212}) + Repeat(205, 37) + Pc({190}));
}

TEST_F(Window, WindowsInUseOpenWithinEightFrames) {
  struct Use {
    const char* caller;
    int top, left, bottom, right;
    int layout, frameStyle, shadowColor;
  };
  // The layout and frame numbers are cast to their enums below: layout 3 is Footer, frame 3
  // DoubleTopBottom and frame 4 DoubleOuterSingleInner. Renumbering an enum would silently change
  // which windows are tested.
  const Use uses[] = {
      {"introduction", 10, 8, 23, 72, 0, 1, -1},
      {"closing notice", 10, 11, 23, 69, 0, 1, -1},
      {"main menu", 8, 27, 17, 51, 3, 4, 0},
      {"prefix prompt", 7, 22, 11, 60, 0, 3, 0},
      {"printer notice 1", 9, 10, 13, 68, 0, 4, 0},
      {"printer notice 2", 8, 12, 15, 66, 0, 4, 0},
      {"screen listing frame", 7, 13, 17, 66, 0, 3, 0},
  };
  backend->KeepFrames = true;
  for (const Use& use : uses) {
    SCOPED_TRACE(use.caller);
    SetColors(14, 1);
    ClearScreen();
    // KeepFrames stays on for the whole loop, so without this the counts of successive windows
    // would add up.
    backend->Frames.clear();
    DrawWindow(use.top, use.left, use.bottom, use.right, 0, 4, static_cast<WindowLayout>(use.layout),
               static_cast<FrameStyle>(use.frameStyle), use.shadowColor, ExplodeMode::ProportionalStep, "");
    // 12 ms a frame on the terminal: eight frames stay under a tenth of a second.
    EXPECT_GE(backend->Frames.size(), 2u);
    EXPECT_LE(backend->Frames.size(), 8u);
    // Every frame lies inside the window: nothing is left beyond its borders.
    for (const ScreenGrid& frame : backend->Frames) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        if (column < use.left || column > use.right) {
          // The shadow also starts on this row, in the two columns right of the border, so a blank
          // here shows that it is not part of the animation either.
          EXPECT_EQ(frame.At(use.top + 1, column).Character, ' ') << column;
        }
      }
    }
    EXPECT_EQ(At(use.top, use.left).Character,
              static_cast<std::uint8_t>(FrameGlyphsOf(static_cast<FrameStyle>(use.frameStyle)).TopLeft));
  }
}

TEST_F(Window, NoExplodeDrawsOnlyTheFinalWindow) {
  // 4 and -1 name no mode and must behave like NoExplode.
  for (int mode : {static_cast<int>(ExplodeMode::NoExplode), 4, -1}) {
    ClearScreen();
    // Read after ClearScreen, so that a present made by clearing does not count against
    // DrawWindow.
    int presents = backend->Presents;
    DrawWindow(5, 10, 12, 40, 7, 1, WindowLayout::Plain, FrameStyle::SingleLine, -1, static_cast<ExplodeMode>(mode),
               "");
    EXPECT_EQ(backend->Presents, presents) << mode;
    EXPECT_EQ(TextAt(5, 10, 31), Pc({218}) + Repeat(196, 29) + Pc({191})) << mode;
  }
}

TEST_F(Window, OutOfRangeNumbersAreBroughtIntoRange) {
  struct Case {
    const char* what;
    int foreground, background;
    WindowLayout layout;
    FrameStyle frameStyle;
    int wantForeground, wantBackground;
    char wantTopLeft;
  };
  // Unusable values are replaced by a default, not moved to the nearest valid one: foreground 16
  // becomes 7 and not 15, background 9 becomes 0. Each is judged alone, so the valid half of a
  // colour pair is kept.
  const Case cases[] = {
      {"style 7", 14, 4, WindowLayout::Plain, static_cast<FrameStyle>(7), 14, 4, static_cast<char>(218)},
      {"style -1", 14, 4, WindowLayout::Plain, static_cast<FrameStyle>(-1), 14, 4, static_cast<char>(218)},
      {"foreground 16", 16, 4, WindowLayout::Plain, FrameStyle::DoubleLine, 7, 4, static_cast<char>(201)},
      {"foreground -1", -1, 4, WindowLayout::Plain, FrameStyle::DoubleLine, 7, 4, static_cast<char>(201)},
      {"background 9", 14, 9, WindowLayout::Plain, FrameStyle::DoubleLine, 14, 0, static_cast<char>(201)},
      {"layout 12", 14, 4, static_cast<WindowLayout>(12), FrameStyle::DoubleLine, 14, 4, static_cast<char>(201)},
      {"layout -3", 14, 4, static_cast<WindowLayout>(-3), FrameStyle::DoubleLine, 14, 4, static_cast<char>(201)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetColors(7, 0);
    ClearScreen();
    DrawWindow(3, 10, 12, 30, c.foreground, c.background, c.layout, c.frameStyle, -1, ExplodeMode::NoExplode, "");
    EXPECT_EQ(At(3, 10).Character, static_cast<std::uint8_t>(c.wantTopLeft));
    EXPECT_EQ(At(3, 10).Attribute, Attr(c.wantForeground, c.wantBackground));
    EXPECT_EQ(At(7, 20).Attribute, Attr(c.wantForeground, c.wantBackground));
    EXPECT_EQ(CurrentForeground(), c.wantForeground);
    EXPECT_EQ(CurrentBackground(), c.wantBackground);
    // Plain: every inside row is a blank row, no inner lines.
    const FrameGlyphs& g = FrameGlyphsOf(c.frameStyle);
    // g was looked up with the raw style number, so for 7 and -1 this also requires FrameGlyphsOf
    // to fall back to the same style as DrawWindow.
    for (int row = 4; row <= 11; ++row) {
      EXPECT_EQ(TextAt(row, 10, 21), std::string(1, g.Vertical) + Repeat(' ', 19) + std::string(1, g.Vertical)) << row;
    }
  }
}

TEST_F(Window, ShadowColourNegativeDrawsNoneAndAboveFifteenBlack) {
  SetColors(14, 1);
  ClearScreen();
  DrawWindow(5, 10, 9, 30, 14, 4, WindowLayout::Plain, FrameStyle::SingleLine, -1, ExplodeMode::NoExplode, "");
  // With a shadow, these would be the first cells of its right strip and of its bottom strip.
  EXPECT_EQ(At(6, 31), (Cell{' ', Attr(14, 1)}));
  EXPECT_EQ(At(10, 12), (Cell{' ', Attr(14, 1)}));
  EXPECT_EQ(OutputRow(), 10);  // below the bottom line
  EXPECT_EQ(OutputColumn(), 1);

  // The first window left 14 on 4 set, and ClearScreen would fill the screen with that pair.
  SetColors(14, 1);
  ClearScreen();
  DrawWindow(5, 10, 9, 30, 14, 4, WindowLayout::Plain, FrameStyle::SingleLine, 20, ExplodeMode::NoExplode, "");
  for (int row = 6; row <= 10; ++row) {
    EXPECT_EQ(At(row, 31), (Cell{219, Attr(0, 0)})) << row;
    EXPECT_EQ(At(row, 32), (Cell{219, Attr(0, 0)})) << row;
  }
  // Columns 12 to 32: two in from the left border at 10, two beyond the right one at 30.
  EXPECT_EQ(TextAt(10, 12, 21), Repeat(219, 21));
  // The shadow's offset leaves these two cells free: one left of the bottom strip, one beside the
  // top border.
  EXPECT_EQ(At(10, 11), (Cell{' ', Attr(14, 1)}));
  EXPECT_EQ(At(5, 31), (Cell{' ', Attr(14, 1)}));
  EXPECT_EQ(OutputRow(), 11);  // below the shadow's bottom strip
  EXPECT_EQ(OutputColumn(), 1);
  EXPECT_EQ(CurrentForeground(), 14);  // the window's pair again, not the shadow's
  EXPECT_EQ(CurrentBackground(), 4);
}

TEST_F(Window, CoordinatesAreHeldToTheirRanges) {
  struct Case {
    float top, left, bottom, right;
    int wantTop, wantLeft, wantBottom, wantRight;
  };
  // Each coordinate is held to its own range without regard to the others, and an inverted pair is
  // not swapped. In the last case top 25 becomes 22 and bottom 2 becomes 3, so the window is still
  // inside out.
  const Case cases[] = {
      {0, 5, 10, 20, 1, 5, 10, 20}, {5, 0, 10, 20, 5, 1, 10, 20}, {5, 5, 24, 20, 5, 5, 23, 20},
      {5, 5, 10, 85, 5, 5, 10, 80}, {0, 0, 24, 85, 1, 1, 23, 80}, {25, 60, 2, 2, 22, 60, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "," << c.left << "," << c.bottom << "," << c.right);
    SetColors(7, 0);
    ClearScreen();
    DrawWindow(c.top, c.left, c.bottom, c.right, 7, 0, WindowLayout::Plain, FrameStyle::SingleLine, -1,
               ExplodeMode::NoExplode, "");
    // No corners exist in this case, so the checks below would fail on a screen that is rightly
    // blank.
    if (c.wantBottom < c.wantTop) {
      EXPECT_EQ(At(c.wantTop, c.wantLeft).Character, ' ');  // bottom above top: nothing to draw
      continue;
    }
    EXPECT_EQ(At(c.wantTop, c.wantLeft).Character, 218);
    EXPECT_EQ(At(c.wantTop, c.wantRight).Character, 191);
    EXPECT_EQ(At(c.wantBottom, c.wantLeft).Character, 192);
    EXPECT_EQ(At(c.wantBottom, c.wantRight).Character, 217);
  }
}

TEST_F(Window, TitleFitsUpToRightMinusLeftMinusFour) {
  ClearScreen();
  // The top border has 19 cells between its corners. Sixteen characters and two caps take 18,
  // which leaves one line glyph, the 205 before the right corner.
  const std::string fits(16, 'T');  // 30 - 10 - 4
  DrawWindow(3, 10, 8, 30, 7, 0, WindowLayout::Plain, FrameStyle::DoubleLine, -1, ExplodeMode::NoExplode, fits);
  EXPECT_EQ(TextAt(3, 10, 21), Pc({201, 181}) + fits + Pc({198, 205, 187}));

  ClearScreen();
  // One character more is not shortened to fit: the title is left out whole and the border stays
  // unbroken.
  DrawWindow(3, 10, 8, 30, 7, 0, WindowLayout::Plain, FrameStyle::DoubleLine, -1, ExplodeMode::NoExplode, fits + "T");
  EXPECT_EQ(TextAt(3, 10, 21), Pc({201}) + Repeat(205, 19) + Pc({187}));
  EXPECT_EQ(OutputRow(), 9);  // no title: the bottom line was printed last

  ClearScreen();
  // The caps follow the frame style: 180 and 195 on a single line, 181 and 198 on a double one.
  DrawWindow(3, 10, 8, 30, 7, 0, WindowLayout::Plain, FrameStyle::SingleLine, -1, ExplodeMode::NoExplode, "Hi");
  EXPECT_EQ(TextAt(3, 10, 21), Pc({218, 180}) + "Hi" + Pc({195}) + Repeat(196, 15) + Pc({191}));
}

TEST_F(Window, ColourPairOfTheWindowIsLeftSet) {
  // Starts from a pair unlike the window's, so that restoring the caller's colours would be
  // noticed.
  SetColors(2, 3);
  ClearScreen();
  // Animation, a shadow in colour 6 and a title are all used at once, so the window's pair has to
  // survive each of these steps.
  DrawWindow(4, 4, 10, 20, 11, 5, WindowLayout::TwoRows, FrameStyle::DoubleSides, 6, ExplodeMode::StepThree, "x");
  EXPECT_EQ(CurrentForeground(), 11);
  EXPECT_EQ(CurrentBackground(), 5);
  PrintText(Target::Screen, "after", NoLineEnd);  // text printed next comes out in the window's pair
  // The title was printed last, on row 4, so the text lands at row 5, column 1.
  EXPECT_EQ(At(5, 1).Attribute, Attr(11, 5));
}

}  // namespace

}  // namespace tarvek
