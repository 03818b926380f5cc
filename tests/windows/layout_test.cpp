/*
 * Text is centred on a simulated screen and printer, then read back by row, column or printed
 * bytes. Cursor checks matter as much as the text, because the centring calls leave the cursor in
 * different places. The display type and rounding to even are tested here too.
 */
#include "runtime/windows/layout.h"

#include <gtest/gtest.h>

#include "runtime/console/console.h"
#include "tests/support/console_test.h"

namespace tarvek {

using Layout = ConsoleTest;

// The column is (80 - length) / 2 rounded down: 19 characters give 30.5, so 30. The cursor stays
// right after the text, on the same row.
TEST_F(Layout, CenterTextDropsTheHalfColumn) {
  struct Case {
    std::size_t length;
    int column;
  };
  for (Case c : {Case{18, 31}, Case{19, 30}, Case{35, 22}, Case{0, 40}, Case{78, 1}}) {
    ClearScreen();
    CenterText(std::string(c.length, '#'), 3);
    std::string row = Row(3);
    if (c.length > 0) {
      EXPECT_EQ(row.find('#'), static_cast<std::size_t>(c.column - 1)) << c.length;
    }
    EXPECT_EQ(OutputRow(), 3);
    EXPECT_EQ(OutputColumn(), c.column + static_cast<int>(c.length)) << c.length;
  }
}

TEST_F(Layout, CenterBetweenPlacesTheMenuItems) {
  struct Case {
    const char* text;
    int column;
  };
  // The trailing blank counts: 21 characters give 20 + (40 - 21) / 2 = 29.5, cut to 29.
  for (Case c : {Case{"Print list to screen ", 29}, Case{"Print hard copy", 32}, Case{"Choose a prefix", 32},
                 Case{"EXIT to DOS", 34}}) {
    ClearScreen();
    CenterBetween(c.text, 10, 20, 60);
    EXPECT_EQ(TextAt(10, c.column, std::string(c.text).size()), c.text);
    EXPECT_EQ(At(10, c.column - 1).Character, ' ');
    EXPECT_EQ(OutputRow(), 11);
    EXPECT_EQ(OutputColumn(), 1);
  }
}

// The right column is exclusive: 40 characters fill columns 20 to 59. One more prints nothing and
// leaves the cursor where it was.
TEST_F(Layout, CenterBetweenFitsExactlyOrPrintsNothing) {
  CenterBetween(std::string(40, 'a'), 5, 20, 60);
  EXPECT_EQ(TextAt(5, 20, 40), std::string(40, 'a'));
  MoveCursor(7, 7);
  CenterBetween(std::string(41, 'b'), 8, 20, 60);
  EXPECT_EQ(Row(8), std::string(80, ' '));
  EXPECT_EQ(OutputRow(), 7);
  EXPECT_EQ(OutputColumn(), 7);
}

TEST_F(Layout, CenterLprintCentresOnThePrinterLine) {
  CenterLprint("TARVEK Version 1.0");
  CenterLprint(std::string(79, 'w'));
  FinishPrinting();
  EXPECT_EQ(printer->Bytes, std::string(30, ' ') + "TARVEK Version 1.0\r\n" + std::string(79, 'w') + "\r\n");
}

TEST(IsColorDisplay, OnlyTheMonochromePortByteMeansMonochrome) {
  EXPECT_EQ(IsColorDisplayFor(0xB4), 0);
  EXPECT_EQ(IsColorDisplayFor(0xD4), 1);
  EXPECT_EQ(IsColorDisplayFor(0x00), 1);
  EXPECT_EQ(IsColorDisplayFor(0xFF), 1);
}

// Changing the backend between the calls shows that the answer is not remembered.
TEST_F(Layout, IsColorDisplayAsksTheConsole) {
  EXPECT_EQ(IsColorDisplay(), 1);
  backend->Monochrome = true;
  EXPECT_EQ(IsColorDisplay(), 0);
}

// Unlike the centring above, which drops the half, 23.5 goes up to 24 while 22.5 goes down to 22.
TEST(RoundToEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundToEven(23.5), 24);
  EXPECT_EQ(RoundToEven(22.5), 22);
  EXPECT_EQ(RoundToEven(28.5), 28);
  EXPECT_EQ(RoundToEven(29.4), 29);
}

}  // namespace tarvek
