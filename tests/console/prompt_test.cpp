/*
 * Checks the line input of PromptText and PromptNumber: the keys are queued first, then the prompt
 * reads them, shows them as typed and returns the item after Enter. An answer that doesn't fit the
 * request gets "Redo from start" and the prompt is shown again, so such a test queues a second
 * answer before the call. Without one the prompt would go on waiting.
 */
#include <gtest/gtest.h>

#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "tests/support/console_test.h"

namespace tarvek {

using Prompting = ConsoleTest;

TEST_F(Prompting, TextPromptShowsQuestionMarkAndTakesTheItem) {
  Type("  Smith  \r");
  MoveCursor(8, 7);
  EXPECT_EQ(PromptText("Name", WithQuestionMark, WithLineEnd), "Smith");
  // The screen keeps the nine characters as typed, blanks included; just the returned item is
  // trimmed.
  EXPECT_EQ(TextAt(8, 7, 15), "Name?   Smith  ");
  EXPECT_EQ(OutputRow(), 9);
  EXPECT_EQ(OutputColumn(), 1);
  ReadKey();
  EXPECT_FALSE(backend->LastCursor.Visible);
}

TEST_F(Prompting, CommaAnswersRedoFromStartAndQuotesKeepIt) {
  // A comma outside quotes separates two items where one is asked for. The quotes in the second
  // answer make it one item and aren't part of the result.
  Type("Smith, John\r");
  Type("\"Smith, John\"\r");
  MoveCursor(8, 7);
  EXPECT_EQ(PromptText("Name", WithQuestionMark, WithLineEnd), "Smith, John");
  EXPECT_EQ(TextAt(8, 7, 17), "Name? Smith, John");
  EXPECT_EQ(TextAt(9, 1, 15), "Redo from start");
  EXPECT_EQ(TextAt(10, 1, 19), "Name? \"Smith, John\"");
  EXPECT_EQ(OutputRow(), 11);
}

TEST_F(Prompting, EmptyPromptWithoutLineEndStaysAfterTheText) {
  Type("w1\r");
  MoveCursor(10, 38);
  EXPECT_EQ(PromptText("", NoQuestionMark, NoLineEnd), "w1");
  EXPECT_EQ(TextAt(10, 38, 2), "w1");
  EXPECT_EQ(OutputRow(), 10);
  EXPECT_EQ(OutputColumn(), 40);
  Type("x\r");
  EXPECT_EQ(PromptText("", WithQuestionMark, NoLineEnd), "x");
  // The output stood at column 40 after "w1", so the next prompt's "? " follows directly and the
  // answer comes at 42.
  EXPECT_EQ(TextAt(10, 40, 3), "? x");
}

TEST_F(Prompting, NumberPromptRedoesOnTrailingTextAndGivesZeroForEmpty) {
  Type("41.93N\r");
  Type("\r");
  // The "N" after the number makes the first answer invalid; the empty second one is accepted as
  // 0.
  EXPECT_EQ(PromptNumber("Lat", WithQuestionMark, WithLineEnd), 0.0f);
  EXPECT_EQ(TextAt(1, 1, 11), "Lat? 41.93N");
  EXPECT_EQ(TextAt(2, 1, 15), "Redo from start");
  Type("-33.87\r");
  EXPECT_EQ(PromptNumber("Lat", WithQuestionMark, WithLineEnd), -33.87f);
}

TEST_F(Prompting, OverflowComesBeforeRedo) {
  // 1e40 is above the largest float, about 3.4e38, so both messages appear, each on its own row,
  // before the prompt returns.
  Type("1e40\r");
  Type("7\r");
  EXPECT_EQ(PromptNumber("N", WithQuestionMark, WithLineEnd), 7.0f);
  EXPECT_EQ(TextAt(2, 1, 8), "Overflow");
  EXPECT_EQ(TextAt(3, 1, 15), "Redo from start");
  EXPECT_EQ(TextAt(4, 1, 4), "N? 7");
}

TEST_F(Prompting, RedoWithoutLineEndAfterEnterEndsTheTypedLineFirst) {
  Type("a,b\r");
  Type("ok\r");
  MoveCursor(10, 38);
  EXPECT_EQ(PromptText("", NoQuestionMark, NoLineEnd), "ok");
  EXPECT_EQ(TextAt(11, 1, 15), "Redo from start");
  // The repeated input starts at column 1 of a new row, not at column 38 where the first one
  // began.
  EXPECT_EQ(TextAt(12, 1, 2), "ok");
}

TEST_F(Prompting, LineEditingKeys) {
  // Typed "helo", Left, insert "l" -> "hello"; Home, Delete -> "ello"; End,
  // Backspace -> "ell"; Insert (overwrite), Home, "y" -> "yll".
  Press({"h", "e", "l", "o", KeyLeft, "l", KeyHome, KeyDelete, KeyEnd, KeyBackspace, KeyInsert, KeyHome, "y", KeyRight,
         KeyRight, "!", KeyEnter});
  // After "y" the cursor stands on the first "l". Two Rights take it past the end, where "!" is
  // added although overwriting is still on.
  EXPECT_EQ(PromptText("", NoQuestionMark, WithLineEnd), "yll!");
  // The line was once five characters long, so the cell of the old "o" must be blank again.
  EXPECT_EQ(TextAt(1, 1, 6), "yll!  ");
}

TEST_F(Prompting, EscapeClearsTheLine) {
  Press({"a", "b", "c", KeyEscape, "d", KeyEnter});
  EXPECT_EQ(PromptText("", NoQuestionMark, WithLineEnd), "d");
  EXPECT_EQ(TextAt(1, 1, 3), "d  ");
}

TEST_F(Prompting, CursorShownOnlyWhileTyping) {
  ReadKey();
  EXPECT_FALSE(backend->LastCursor.Visible);
  Type("ab");
  // Keeps the prompt waiting after "ab", so that a frame with the cursor is shown before Enter.
  Pause(100);
  Type("\r");
  MoveCursor(5, 10);
  PromptText("Q", WithQuestionMark, WithLineEnd);
  EXPECT_TRUE(backend->LastCursor.Visible);  // the last frame shown while typing
  EXPECT_EQ(backend->LastCursor.Row, 5);
  // "Q? " and "ab" take columns 10 to 14.
  EXPECT_EQ(backend->LastCursor.Column, 15);
  ReadKey();
  EXPECT_FALSE(backend->LastCursor.Visible);
}

TEST_F(Prompting, PastedFloodIsCutAtTheLineLimit) {
  std::string flood(10000, 'x');
  Type(flood + "\r");
  std::string item = PromptText("", NoQuestionMark, WithLineEnd);
  // Characters beyond the limit are dropped, yet the Enter after them still ends the input.
  EXPECT_EQ(item, std::string(MaxInputLength, 'x'));
}

TEST_F(Prompting, LongLineWrapsAndScrollsAtTheBottom) {
  MoveCursor(24, 70);
  Type(std::string(30, 'z') + "\r");
  EXPECT_EQ(PromptText("Q? ", NoQuestionMark, NoLineEnd), std::string(30, 'z'));
  // The prompt takes columns 70 to 72 and eight characters fill the row. The other 22 need a new
  // line, which scrolls row 24 up to 23.
  EXPECT_EQ(TextAt(23, 70, 11), "Q? " + std::string(8, 'z'));
  EXPECT_EQ(TextAt(24, 1, 23), std::string(22, 'z') + " ");
  EXPECT_EQ(OutputRow(), 24);
  EXPECT_EQ(OutputColumn(), 23);
}

TEST_F(Prompting, TypedUtf8BecomesPcCharacters) {
  Type("Jos\xc3\xa9 \xe2\x82\xac\r");
  // The é becomes the single byte 0x82 of the PC character set; the euro sign has no place there
  // and becomes a question mark.
  EXPECT_EQ(PromptText("", NoQuestionMark, WithLineEnd), "Jos\x82 ?");
}

}  // namespace tarvek
