// The line styles and layouts of DrawWindow: glyphs, tees and crosses, the
// panes beside the divider and the middle line.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "runtime/console/console.h"
#include "runtime/windows/window.h"
#include "tests/support/console_test.h"
#include "tests/windows/ui_checks.h"

namespace tarvek {

namespace {

using WindowLayouts = ConsoleTest;

// Style 0 glyphs written as ASCII: r - 7 | L J corners and lines, > < the
// side tees, T U the top and bottom tees, + the cross.
std::string SingleLineRow(std::string_view picture) {
  // Builds the row byte by byte so that the expected tables can stay readable ASCII. One picture
  // character gives one byte, so "r-----7" becomes seven bytes and lines up with a composed row.
  std::string row;
  for (char ch : picture) {
    switch (ch) {
      case 'r': row += Pc({218}); break;
      case '-': row += Pc({196}); break;
      case '7': row += Pc({191}); break;
      case '|': row += Pc({179}); break;
      case 'L': row += Pc({192}); break;
      case 'J': row += Pc({217}); break;
      case '>': row += Pc({195}); break;
      case '<': row += Pc({180}); break;
      case 'T': row += Pc({194}); break;
      case 'U': row += Pc({193}); break;
      case '+': row += Pc({197}); break;
      // Whatever has no glyph of its own, in these tables the blanks of the panes, passes through
      // as it is.
      default: row += ch; break;
    }
  }
  return row;
}

// A plain TEST, because ComposeWindowRows returns its rows as strings and nothing is read from the
// screen. GoogleTest rejects TEST and TEST_F in one suite, so the suite name must differ from
// WindowLayouts.
TEST(WindowRows, TenLayoutsComposedRowByRow) {
  // h = 8 (m = 4), w = 5 (P = S = 2).
  const std::vector<std::vector<const char*>> expected = {
      {"r-----7", "|     |", "|     |", "|     |", "|     |", "|     |", "|     |", "L-----J"},  // Plain
      {"r-----7", "|     |", ">-----<", "|     |", "|     |", ">-----<", "|     |", "L-----J"},  // HeaderAndFooter
      {"r-----7", "|     |", ">-----<", "|     |", "|     |", "|     |", "|     |", "L-----J"},  // Header
      {"r-----7", "|     |", "|     |", "|     |", "|     |", ">-----<", "|     |", "L-----J"},  // Footer
      {"r--T--7", "|  |  |", "|  |  |", "|  |  |", "|  |  |", "|  |  |", "|  |  |", "L--U--J"},  // TwoColumns
      {"r-----7", "|     |", "|     |", "|     |", ">-----<", "|     |", "|     |", "L-----J"},  // TwoRows
      {"r--T--7", "|  |  |", "|  |  |", "|  |  |", ">--+--<", "|  |  |", "|  |  |", "L--U--J"},  // FourPanes
      {"r-----7", "|     |", ">--T--<", "|  |  |", "|  |  |", "|  |  |", "|  |  |", "L--U--J"},  // HeaderTwoColumns
      {"r--T--7", "|  |  |", "|  |  |", "|  |  |", "|  |  |", ">--U--<", "|     |", "L-----J"},  // TwoColumnsFooter
      {"r-----7", "|     |", ">--T--<", "|  |  |", "|  |  |", ">--U--<", "|     |",
       "L-----J"},  // HeaderTwoColumnsFooter
  };
  // The table is read by the enum's number, so its entries must stay in enum order, and a layout
  // added after HeaderTwoColumnsFooter is not covered until this bound moves.
  for (int number = 0; number <= static_cast<int>(WindowLayout::HeaderTwoColumnsFooter); ++number) {
    auto layout = static_cast<WindowLayout>(number);
    std::vector<std::string> rows = ComposeWindowRows(layout, FrameGlyphsOf(FrameStyle::SingleLine), 8, 5);
    // Ends the test on a wrong row count, since a longer result would make the loop below read
    // past the eight strings of a picture.
    ASSERT_EQ(rows.size(), 8u) << number;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Rows include both borders, w + 2 = 7 characters. The middle line is at index 8 / 2 = 4;
      // the header line at index 2 and the footer line at index 5 each leave one content row
      // between themselves and the border.
      EXPECT_EQ(rows[i], SingleLineRow(expected[static_cast<std::size_t>(layout)][i]))
          << "layout " << number << ", row " << i + 1;
    }
  }
}

TEST_F(WindowLayouts, EveryStyleDrawsItsSeventeenGlyphs) {
  struct Style {
    // The plain tees and the cross belong to lines that meet the frame or each other; innerTopTee
    // and innerBottomTee are where the divider meets a header or footer band.
    int topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight, leftTee, rightTee, topTee, bottomTee, cross,
        innerVertical, innerHorizontal, innerTopTee, innerBottomTee, titleLeft, titleRight;
  };
  // Indexed by the style's number. In the first four entries the inner tees equal topTee and
  // bottomTee, so a mix-up of the two pairs shows in the last two alone: style 4 has 209 and 207
  // against 194 and 193.
  const Style styles[] = {
      {218, 196, 191, 179, 192, 217, 195, 180, 194, 193, 197, 179, 196, 194, 193, 180, 195},
      {201, 205, 187, 186, 200, 188, 204, 185, 203, 202, 206, 186, 205, 203, 202, 181, 198},
      {214, 196, 183, 186, 211, 189, 199, 182, 210, 208, 215, 186, 196, 210, 208, 180, 195},
      {213, 205, 184, 179, 212, 190, 198, 181, 209, 207, 216, 179, 205, 209, 207, 181, 198},
      {201, 205, 187, 186, 200, 188, 199, 182, 209, 207, 197, 179, 196, 194, 193, 181, 198},
      {218, 196, 191, 179, 192, 217, 198, 181, 210, 208, 206, 186, 205, 203, 202, 180, 195},
  };
  for (int number = 0; number <= static_cast<int>(FrameStyle::SingleOuterDoubleInner); ++number) {
    auto style = static_cast<FrameStyle>(number);
    SCOPED_TRACE(testing::Message() << "style " << number);
    const Style& s = styles[number];
    // A failure is reported at the line inside this lambda, whichever call made it, so the row and
    // column in the message identify the glyph.
    auto expectAt = [&](int row, int column, int code) {
      EXPECT_EQ(At(row, column).Character, code) << row << "," << column;
    };
    ClearScreen();
    // Four panes: h = 11, middle line on window row 6; w = 19, divider in column 20.
    DrawWindow(2, 10, 12, 30, 7, 0, WindowLayout::FourPanes, style, -1, ExplodeMode::NoExplode, "T");
    // The title replaces part of the top border, starting right of the corner: a cap in column 11,
    // the text in 12, a cap in 13, and the line resumes in 14.
    expectAt(2, 10, s.topLeft);
    expectAt(2, 11, s.titleLeft);
    expectAt(2, 12, 'T');
    expectAt(2, 13, s.titleRight);
    expectAt(2, 14, s.horizontal);
    // The left pane is 19 / 2 = 9 wide, which puts the divider in 10 + 1 + 9 = 20, clear of the
    // title.
    expectAt(2, 20, s.topTee);
    expectAt(2, 30, s.topRight);
    expectAt(3, 10, s.vertical);
    expectAt(3, 20, s.innerVertical);
    expectAt(3, 30, s.vertical);
    // The middle line is 11 / 2 = 5 rows below the top border in row 2.
    expectAt(7, 10, s.leftTee);
    expectAt(7, 11, s.innerHorizontal);
    expectAt(7, 20, s.cross);
    expectAt(7, 30, s.rightTee);
    expectAt(12, 10, s.bottomLeft);
    expectAt(12, 11, s.horizontal);
    expectAt(12, 20, s.bottomTee);
    expectAt(12, 30, s.bottomRight);
    // Header, two columns and footer: the inner tees where the divider meets the bands.
    DrawWindow(14, 10, 22, 30, 7, 0, WindowLayout::HeaderTwoColumnsFooter, style, -1, ExplodeMode::NoExplode, "");
    // The bands lie two rows in from the borders, 14 + 2 = 16 and 22 - 2 = 20. The divider runs
    // between them, so both borders and the footer's content row stay without it.
    expectAt(14, 20, s.horizontal);
    expectAt(16, 20, s.innerTopTee);
    expectAt(17, 20, s.innerVertical);
    expectAt(20, 20, s.innerBottomTee);
    expectAt(21, 20, ' ');
    expectAt(22, 20, s.horizontal);
  }
}

TEST_F(WindowLayouts, HeaderTwoColumnsBandAndBottomLines) {
  // w = 24: P = 12, S = 11.
  ClearScreen();
  DrawWindow(3, 10, 10, 35, 7, 0, WindowLayout::HeaderTwoColumns, FrameStyle::SingleLine, -1, ExplodeMode::NoExplode,
             "");
  EXPECT_EQ(TextAt(3, 10, 26), Pc({218}) + Repeat(196, 24) + Pc({191}));
  EXPECT_EQ(TextAt(5, 10, 26), Pc({195}) + Repeat(196, 12) + Pc({194}) + Repeat(196, 11) + Pc({180}));
  EXPECT_EQ(TextAt(6, 10, 26), Pc({179}) + Repeat(' ', 12) + Pc({179}) + Repeat(' ', 11) + Pc({179}));
  EXPECT_EQ(TextAt(10, 10, 26), Pc({192}) + Repeat(196, 12) + Pc({193}) + Repeat(196, 11) + Pc({217}));

  // Rows 12 to 19 do not touch the first window in rows 3 to 10, so the screen is not cleared in
  // between.
  DrawWindow(12, 10, 19, 35, 7, 0, WindowLayout::HeaderTwoColumns, FrameStyle::DoubleOuterSingleInner, -1,
             ExplodeMode::NoExplode, "");
  EXPECT_EQ(TextAt(12, 10, 26), Pc({201}) + Repeat(205, 24) + Pc({187}));
  // The ends, 199 and 182, join a single line to the double border, but 194 is single throughout
  // because the band and the divider are both inner lines. In the bottom border the divider meets
  // an outer line, hence 207.
  EXPECT_EQ(TextAt(14, 10, 26), Pc({199}) + Repeat(196, 12) + Pc({194}) + Repeat(196, 11) + Pc({182}));
  EXPECT_EQ(TextAt(15, 10, 26), Pc({186}) + Repeat(' ', 12) + Pc({179}) + Repeat(' ', 11) + Pc({186}));
  EXPECT_EQ(TextAt(19, 10, 26), Pc({200}) + Repeat(205, 12) + Pc({207}) + Repeat(205, 11) + Pc({188}));
}

TEST_F(WindowLayouts, DividerColumnForEvenAndOddInnerWidths) {
  struct Case {
    int right;  // left 10
    int dividerColumn;
    int leftPane, rightPane;
  };
  // Left is w / 2 and Right the rest beside the divider, w - 1 - Left: w = 24 gives 12 and 11, w =
  // 23 gives 11 and 11. At w = 1 the divider takes the whole inside; at w = 2 just the left pane
  // gets a column.
  for (Case c : {Case{35, 23, 12, 11}, Case{34, 22, 11, 11}, Case{12, 11, 0, 0}, Case{13, 12, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "right " << c.right);
    int w = c.right - 10 - 1;
    EXPECT_EQ(PaneWidthsFor(w).Left, c.leftPane);
    EXPECT_EQ(PaneWidthsFor(w).Right, c.rightPane);
    ClearScreen();
    DrawWindow(5, 10, 9, static_cast<float>(c.right), 7, 0, WindowLayout::TwoColumns, FrameStyle::SingleLine, -1,
               ExplodeMode::NoExplode, "");
    EXPECT_EQ(At(5, c.dividerColumn).Character, 194);
    for (int row = 6; row <= 8; ++row) EXPECT_EQ(At(row, c.dividerColumn).Character, 179) << row;
    EXPECT_EQ(At(9, c.dividerColumn).Character, 193);
    // Without a left pane the cell before the divider is the window's own left border, column 10.
    EXPECT_EQ(At(7, c.dividerColumn - 1).Character, c.leftPane > 0 ? ' ' : 179);
    EXPECT_EQ(At(5, c.right).Character, 191);
  }
}

TEST_F(WindowLayouts, MiddleLineForHeightsNineAndTen) {
  struct Case {
    WindowLayout layout;
    int bottom;     // top 3
    int middleRow;  // screen row of the middle line
    int left, junction, right;
  };
  // The junction is read in column 20, where FourPanes has its divider: 197 is the cross there,
  // while in TwoRows the line runs straight through as 196.
  const Case cases[] = {
      {WindowLayout::TwoRows, 12, 8, 195, 196, 180},  // h = 10: window row 6, four rows above, three below
      {WindowLayout::TwoRows, 11, 7, 195, 196, 180},  // h = 9: window row 5, three rows on each side
      {WindowLayout::FourPanes, 12, 8, 195, 197, 180},
      {WindowLayout::FourPanes, 11, 7, 195, 197, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << static_cast<int>(c.layout) << ", bottom " << c.bottom);
    ClearScreen();
    DrawWindow(3, 10, static_cast<float>(c.bottom), 30, 7, 0, c.layout, FrameStyle::SingleLine, -1,
               ExplodeMode::NoExplode, "");
    for (int row = 4; row < c.bottom; ++row) {
      EXPECT_EQ(At(row, 10).Character, row == c.middleRow ? c.left : 179) << row;
      EXPECT_EQ(At(row, 20).Character, row == c.middleRow                    ? c.junction
                                       : c.layout == WindowLayout::FourPanes ? 179
                                                                             : ' ')
          << row;
      EXPECT_EQ(At(row, 30).Character, row == c.middleRow ? c.right : 179) << row;
    }
  }
}

}  // namespace

}  // namespace tarvek
