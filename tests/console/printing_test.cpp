/*
 * Checks where printed items land, on the screen's 25 rows of 80 columns and on the printer, and
 * in which colours. The tests print through the same calls a program uses, then compare cells,
 * cursor position or the printer's recorded bytes. Behind most of the layout cases stands one
 * rule: after column 80 the output column is 81 and the new line waits until something more is
 * printed. Rows 1 to 24 scroll, and row 25 stays. Screen and printer keep separate columns.
 */
#include <gtest/gtest.h>

#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "tests/support/console_test.h"

namespace tarvek {

using Printing = ConsoleTest;

TEST_F(Printing, StartsBlankInLightGreyOnBlack) {
  EXPECT_EQ(Row(1), std::string(80, ' '));
  EXPECT_EQ(At(25, 80).Attribute, Attr(7, 0));
  EXPECT_EQ(CurrentForeground(), 7);
  EXPECT_EQ(CurrentBackground(), 0);
}

TEST_F(Printing, ClearScreenUsesTheCurrentColoursAndHomesTheOutput) {
  MoveCursor(10, 10);
  SetColors(14, 1);
  ClearScreen();
  EXPECT_EQ(At(1, 1).Attribute, Attr(14, 1));
  EXPECT_EQ(At(25, 80).Attribute, Attr(14, 1));
  EXPECT_EQ(OutputRow(), 1);
  EXPECT_EQ(OutputColumn(), 1);
}

TEST_F(Printing, ColoursAndTheirAttributes) {
  SetColors(31, 4);
  PrintText(Target::Screen, "A", NoLineEnd);
  // Foreground 31 is 15 plus 16, and the 16 becomes the blink bit: 0x80 + 4 * 16 + 15 = 0xCF.
  EXPECT_EQ(At(1, 1).Attribute, 0xCF);  // blink, red background, white
  SetColors(4, 15);                     // background 15 shows as 7
  PrintText(Target::Screen, "B", NoLineEnd);
  EXPECT_EQ(At(1, 2).Attribute, 0x74);
  SetForeground(14);
  // The colour is remembered as it was set, 15, although the cell shows it as 7.
  EXPECT_EQ(CurrentBackground(), 15);
  SetBackground(1);
  EXPECT_EQ(CurrentForeground(), 14);
}

TEST_F(Printing, ColoursAndPositionsOutsideTheirRangesAreIllegal) {
  // The values lie just outside the limits or beyond: foreground 0 to 31, background 0 to 15, rows
  // 1 to 25, columns 1 to 80. The plus signs turn the lambdas into plain function pointers, which
  // gives the list one type.
  for (auto bad :
       {+[] { SetColors(32, 0); }, +[] { SetColors(7, 16); }, +[] { SetColors(-1, 0); }, +[] { SetForeground(40); },
        +[] { MoveCursor(0, 1); }, +[] { MoveCursor(26, 1); }, +[] { MoveCursor(1, 81); }, +[] { MoveCursor(1, 0); }}) {
    try {
      bad();
      ADD_FAILURE() << "no failure";
    } catch (const ConsoleFailure& failure) {
      EXPECT_EQ(failure.Message, "Illegal function call");
    }
  }
}

TEST_F(Printing, NumberIsFollowedByOneBlank) {
  PrintNumber(Target::Screen, std::int64_t{5}, NoLineEnd);
  PrintText(Target::Screen, "X", NoLineEnd);
  // A positive number has a blank in the place of its sign, so 5 takes three columns and "X" comes
  // in the fourth.
  EXPECT_EQ(TextAt(1, 1, 4), " 5 X");
  PrintNumber(Target::Screen, -87.82f, WithLineEnd);
  EXPECT_EQ(TextAt(1, 5, 7), "-87.82 ");
  EXPECT_EQ(OutputRow(), 2);
}

TEST_F(Printing, AnItemThatDoesNotFitStartsTheNextLine) {
  MoveCursor(3, 75);
  // From column 75 the ten characters would end at 84. The item isn't split: it moves whole to row
  // 4, and the six columns left on row 3 stay blank.
  PrintText(Target::Screen, "0123456789", NoLineEnd);
  EXPECT_EQ(TextAt(4, 1, 10), "0123456789");
  EXPECT_EQ(TextAt(3, 75, 6), "      ");
  // Exactly filling the rest of the line is fine.
  MoveCursor(6, 71);
  PrintText(Target::Screen, "0123456789", NoLineEnd);
  EXPECT_EQ(TextAt(6, 71, 10), "0123456789");
  EXPECT_EQ(OutputColumn(), 81);
}

TEST_F(Printing, ItemsLongerThanALineWrap) {
  MoveCursor(2, 5);
  // No row can hold 100 characters, so the item starts on a new row and is split there into 80 and
  // 20.
  PrintText(Target::Screen, std::string(100, 'x'), NoLineEnd);
  EXPECT_EQ(Row(2), std::string(80, ' '));
  EXPECT_EQ(Row(3), std::string(80, 'x'));
  EXPECT_EQ(TextAt(4, 1, 21), std::string(20, 'x') + " ");
  // Already at column 1: no empty line first.
  MoveCursor(10, 1);
  PrintText(Target::Screen, std::string(81, 'y'), NoLineEnd);
  EXPECT_EQ(Row(10), std::string(80, 'y'));
  EXPECT_EQ(TextAt(11, 1, 2), "y ");
}

TEST_F(Printing, WrapWaitsAfterColumnEighty) {
  MoveCursor(5, 1);
  // The line end meets a wrap that is still waiting at column 81; the two together make one new
  // line, not two.
  PrintText(Target::Screen, std::string(80, '-'), WithLineEnd);
  PrintText(Target::Screen, "next", NoLineEnd);
  EXPECT_EQ(TextAt(6, 1, 4), "next");  // no empty line between
  MoveCursor(7, 80);
  PrintText(Target::Screen, "a", NoLineEnd);
  EXPECT_EQ(OutputRow(), 7);
  EXPECT_EQ(OutputColumn(), 81);
  PrintText(Target::Screen, "b", NoLineEnd);
  EXPECT_EQ(At(8, 1).Character, 'b');
}

TEST_F(Printing, LineEndOnRowTwentyFourScrollsRowsOneToTwentyFour) {
  MoveCursor(1, 1);
  PrintText(Target::Screen, "first", NoLineEnd);
  MoveCursor(2, 1);
  PrintText(Target::Screen, "second", NoLineEnd);
  MoveCursor(25, 1);
  PrintText(Target::Screen, "status", NoLineEnd);
  // The row that scrolling brings in at the bottom takes the colours current at that moment, so
  // they are set before the line end.
  SetColors(7, 1);
  MoveCursor(24, 1);
  PrintText(Target::Screen, "bottom", WithLineEnd);
  EXPECT_EQ(TextAt(1, 1, 6), "second");
  EXPECT_EQ(TextAt(23, 1, 6), "bottom");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  EXPECT_EQ(At(24, 1).Attribute, Attr(7, 1));
  EXPECT_EQ(TextAt(25, 1, 6), "status");  // row 25 never scrolls
  EXPECT_EQ(OutputRow(), 24);
  EXPECT_EQ(OutputColumn(), 1);
}

TEST_F(Printing, PrintingIntoRowTwentyFourColumnEightyDoesNotScroll) {
  MoveCursor(1, 1);
  PrintText(Target::Screen, "top", NoLineEnd);
  MoveCursor(24, 1);
  // Filling the last cell of row 24 leaves the wrap waiting, so the top row is still there.
  PrintText(Target::Screen, std::string(80, '='), NoLineEnd);
  EXPECT_EQ(TextAt(1, 1, 3), "top");
  EXPECT_EQ(Row(24), std::string(80, '='));
}

TEST_F(Printing, TabToMovesOnOrStartsTheNextLine) {
  MoveCursor(3, 30);
  TabTo(Target::Screen, 25);
  EXPECT_EQ(OutputRow(), 4);
  EXPECT_EQ(OutputColumn(), 25);
  TabTo(Target::Screen, 25);  // already there: nothing
  EXPECT_EQ(OutputColumn(), 25);
  TabTo(Target::Screen, 0);  // below 1 counts as 1
  EXPECT_EQ(OutputRow(), 5);
  EXPECT_EQ(OutputColumn(), 1);
  // 84 mod 80 is 4, plus 1 is 5, which lies ahead of column 1, so the row stays the same.
  TabTo(Target::Screen, 85);  // ((85 - 1) mod 80) + 1
  EXPECT_EQ(OutputColumn(), 5);
  MoveCursor(10, 1);
  PrintText(Target::Screen, std::string(80, '-'), NoLineEnd);
  TabTo(Target::Screen, 4);  // from the pending wrap: the next line, column 4
  EXPECT_EQ(OutputRow(), 11);
  EXPECT_EQ(OutputColumn(), 4);
  EXPECT_EQ(Row(11), std::string(80, ' '));
}

TEST_F(Printing, PrinterHasItsOwnColumnAndCrLfLineEnds) {
  MoveCursor(5, 40);
  PrintText(Target::Printer, "abc", NoLineEnd);
  EXPECT_EQ(PrinterColumn(), 4);
  EXPECT_EQ(OutputColumn(), 40);
  TabTo(Target::Printer, 10);
  PrintNumber(Target::Printer, std::int64_t{42}, WithLineEnd);
  PrintText(Target::Printer, std::string(80, '-'), NoLineEnd);
  TabTo(Target::Printer, 4);
  PrintFormFeed(WithLineEnd);
  FinishPrinting();
  // "abc" ends before column 4, so the tab adds six blanks and the number's sign place a seventh.
  // The 80 dashes leave a wrap waiting, which the next tab turns into a line end before its three
  // blanks. That makes three line ends, with those after the number and the form feed.
  EXPECT_EQ(printer->Bytes, "abc       42 \r\n" + std::string(80, '-') + "\r\n   \f\r\n");
  EXPECT_EQ(printer->LineEnds, 3);
  EXPECT_EQ(printer->FormFeeds, 1);
  EXPECT_EQ(printer->JobsFinished, 1);
  EXPECT_EQ(Row(5), std::string(80, ' '));
}

TEST_F(Printing, PrinterWrapsLikeTheScreen) {
  PrintText(Target::Printer, std::string(75, 'a'), NoLineEnd);
  PrintText(Target::Printer, "0123456789", NoLineEnd);
  PrintText(Target::Printer, std::string(70, 'b'), NoLineEnd);
  PrintText(Target::Printer, "c", WithLineEnd);
  FinishPrinting();
  // 75 + 10 passes column 80, so the digits start a line; 10 + 70 fills it exactly, and "c" starts
  // the next.
  EXPECT_EQ(printer->Bytes, std::string(75, 'a') + "\r\n0123456789" + std::string(70, 'b') + "\r\nc\r\n");
}

// Printed text is characters only: control bytes in it take a column each
// and never become the printer's line ends or form feeds.
TEST_F(Printing, ControlBytesInPrinterTextAreCharacters) {
  PrintText(Target::Printer, "a\fb\r\n\x1b", NoLineEnd);
  EXPECT_EQ(PrinterColumn(), 7);
  // Six columns are taken, and 6 + 75 = 81, so this item moves to a new line. That wrap and the
  // final line end are the two counted.
  PrintText(Target::Printer, std::string(75, 'x'), WithLineEnd);
  FinishPrinting();
  EXPECT_EQ(printer->Bytes, "a\fb\r\n\x1b\r\n" + std::string(75, 'x') + "\r\n");
  EXPECT_EQ(printer->LineEnds, 2);
  EXPECT_EQ(printer->FormFeeds, 0);
}

}  // namespace tarvek
