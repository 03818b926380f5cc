/*
 * Draws the title bar and the continue prompt on the fixture's console and reads the screen cells
 * back, then checks the scheme's colour pairs without a console.
 */
#include "runtime/theme/theme.h"

#include <gtest/gtest.h>

#include "runtime/console/console.h"
#include "tests/support/console_test.h"

namespace tarvek {

using Look = ConsoleTest;

TEST_F(Look, TitleBarFillsRowOneInItsColours) {
  SetColors(14, 1);
  ClearScreen();
  DrawTitleBar(true);
  EXPECT_EQ(TextAt(1, 31, 18), "TARVEK Version 1.0");
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(At(1, column).Attribute, Attr(14, 4)) << column;
  EXPECT_EQ(At(2, 1).Attribute, Attr(14, 1));
  // Drawing the bar again without colour must repaint it out to column 80, or the earlier 14 on 4
  // would still show there.
  DrawTitleBar(false);
  EXPECT_EQ(At(1, 80).Attribute, Attr(7, 0));
}

TEST_F(Look, ContinuePromptWaitsForAnyKeyAndTakesIt) {
  // The escape sequence counts as one key: the prompt takes it whole and leaves "n" for ReadKey.
  Type("\x1b[A");
  Type("n");
  ContinuePrompt(25, SchemeColors(SchemeElement::PagePrompt, false));
  EXPECT_EQ(TextAt(25, 22, 35), ".....Press any key to continue.....");
  EXPECT_EQ(At(25, 22).Attribute, Attr(31, 1));
  EXPECT_EQ(ReadKey(), "n");
}

TEST(ColorScheme, MonochromeHighlightBlinksAndPagePromptIsTheSame) {
  // The flag is true for colour and false for monochrome.
  EXPECT_EQ(SchemeColors(SchemeElement::MenuHighlight, false), (ColorPair{16, 15}));
  EXPECT_EQ(SchemeColors(SchemeElement::MenuHighlight, true), (ColorPair{4, 15}));
  EXPECT_EQ(SchemeColors(SchemeElement::PagePrompt, true), SchemeColors(SchemeElement::PagePrompt, false));
  EXPECT_EQ(SchemeColors(SchemeElement::MenuScreen, true), (ColorPair{4, 1}));
  EXPECT_EQ(SchemeColors(SchemeElement::TitlePrompt, false), (ColorPair{31, 0}));
}

}  // namespace tarvek
