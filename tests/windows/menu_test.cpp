// MenuPick driven by scripted keys: moving the bar, choosing, the error
// sound, the refused arguments and where items and bar stand.
#include "runtime/windows/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "runtime/windows/window.h"
#include "tests/support/console_test.h"
#include "tests/windows/ui_checks.h"

namespace tarvek {

namespace {

const std::vector<std::string> MainItems = {"Print list to screen ", "Print hard copy", "Choose a prefix",
                                            "EXIT to DOS"};

class Menu : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    SetColors(7, 0);
    ClearScreen();
  }

  // The main menu's call.
  int PickMain(std::string_view alignment = "C") { return MenuPick(MainItems, 4, alignment, 20, 60, 10, 14, 4, 4, 15); }

  // The rows (10 to 13) that show the highlight pair anywhere.
  std::vector<int> HighlightedRows() const {
    std::vector<int> rows;
    for (int row = 10; row <= 13; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        if (At(row, column).Attribute == Attr(4, 15)) {
          rows.push_back(row);
          break;
        }
      }
    }
    return rows;
  }

  // The highlight bar covers exactly columns first to last of a row.
  void ExpectBar(int row, int first, int last) const {
    for (int column = 1; column <= ScreenColumns; ++column) {
      bool inBar = column >= first && column <= last;
      EXPECT_EQ(At(row, column).Attribute == Attr(4, 15), inBar) << row << "," << column;
    }
  }

  // Each error sound: the low note, a rest, the low note, its rest.
  void ExpectErrorSounds(std::size_t times) const {
    ASSERT_EQ(speaker->Sounds.size(), 4 * times);
    for (std::size_t i = 0; i < times; ++i) {
      EXPECT_NEAR(speaker->Sounds[4 * i].FrequencyHz, 65.4, 0.1);
      EXPECT_EQ(speaker->Sounds[4 * i + 1].FrequencyHz, 0);
      EXPECT_NEAR(speaker->Sounds[4 * i + 2].FrequencyHz, 65.4, 0.1);
    }
  }
};

TEST_F(Menu, MainMenuCallInItsWindow) {
  SetColors(4, 1);
  ClearScreen();
  DrawWindow(8, 27, 17, 51, 14, 4, WindowLayout::Footer, FrameStyle::DoubleOuterSingleInner, 0,
             ExplodeMode::ProportionalStep, "Main Menu");
  Press({KeyEnter});
  EXPECT_EQ(PickMain(), 1);

  const int columns[] = {29, 32, 32, 34};
  for (int i = 0; i < 4; ++i) {
    const std::string& item = MainItems[static_cast<std::size_t>(i)];
    EXPECT_EQ(TextAt(10 + i, columns[i], item.size()), item) << i + 1;
    int wantAttribute = i == 0 ? Attr(4, 15) : Attr(14, 4);
    for (std::size_t k = 0; k < item.size(); ++k)
      EXPECT_EQ(At(10 + i, columns[i] + static_cast<int>(k)).Attribute, wantAttribute);
  }
  ExpectBar(10, 28, 50);
  // The bar is the inside of the window: its borders stay.
  EXPECT_EQ(At(10, 27), (Cell{186, Attr(14, 4)}));
  EXPECT_EQ(At(10, 51), (Cell{186, Attr(14, 4)}));
  EXPECT_EQ(CurrentForeground(), 4);
  EXPECT_EQ(CurrentBackground(), 15);
  EXPECT_EQ(OutputRow(), 11);  // below the current item, printed last
  EXPECT_EQ(OutputColumn(), 1);
}

TEST_F(Menu, MovementKeysWrapAndJump) {
  struct Case {
    std::vector<std::string> keys;
    int result;
  };
  const Case cases[] = {
      {{KeyUp}, 4},            // from item 1 round to the last
      {{KeyEnd, KeyDown}, 1},  // from the last round to item 1
      {{KeyDown, KeyDown}, 3},
      {{KeyDown, KeyUp}, 1},
      {{KeyPageDown}, 4},
      {{KeyEnd}, 4},
      {{KeyEnd, KeyPageUp}, 1},
      {{KeyDown, KeyDown, KeyHome}, 1},
      {{KeyEnd, KeyEnd, KeyUp}, 3},
      {{}, 1},  // Enter straight away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << ", result " << c.result);
    SetColors(7, 0);
    ClearScreen();
    Press(c.keys);
    Press({KeyEnter});
    EXPECT_EQ(PickMain(), c.result);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{9 + c.result});
    // Every item is still shown in place.
    EXPECT_EQ(TextAt(11, 32, 15), "Print hard copy");
    EXPECT_EQ(TextAt(13, 34, 11), "EXIT to DOS");
  }
  EXPECT_TRUE(speaker->Sounds.empty());
}

TEST_F(Menu, ItemLeftBehindIsShownInTheNormalPair) {
  Press({KeyDown, KeyEnter});
  EXPECT_EQ(PickMain(), 2);
  ExpectBar(11, 28, 50);
  // Item 1 with the bar taken off: the bar's blanks and its text in 14 on 4.
  for (int column = 28; column <= 50; ++column) EXPECT_EQ(At(10, column).Attribute, Attr(14, 4)) << column;
  EXPECT_EQ(TextAt(10, 29, 21), MainItems[0]);
}

TEST_F(Menu, HomeOnTheFirstItemChangesNothing) {
  backend->KeepFrames = true;
  backend->Frames.clear();
  Press({KeyHome, KeyPageUp, KeyEnter});
  EXPECT_EQ(PickMain(), 1);
  // The screen shown while waiting for the first key is the one shown at the end.
  ASSERT_EQ(backend->Frames.size(), 1u);
  EXPECT_EQ(backend->Frames[0], ConsoleScreen());
  ExpectBar(10, 28, 50);
}

TEST_F(Menu, EscReturns27AndLeavesTheBar) {
  Press({KeyDown, KeyDown, KeyEscape});
  EXPECT_EQ(PickMain(), 27);
  EXPECT_EQ(HighlightedRows(), std::vector<int>{12});
  ExpectBar(12, 28, 50);
  EXPECT_EQ(CurrentForeground(), 4);
  EXPECT_EQ(CurrentBackground(), 15);
}

TEST_F(Menu, OtherKeysSoundTheErrorAndChangeNothing) {
  backend->KeepFrames = true;
  backend->Frames.clear();
  // Typed one at a time, as a person types.
  for (const std::string& key :
       {KeyDown, std::string("x"), ExtendedKey(ScanF1), KeyTab, KeyLeft, std::string("1"), KeyEnter}) {
    Press({key});
    Pause(300);
  }
  EXPECT_EQ(PickMain(), 2);
  ExpectErrorSounds(5);
  // Two screens were shown: the first, and the one after Down; no key after it changed anything.
  EXPECT_EQ(backend->Frames.size(), 2u);
  ExpectBar(11, 28, 50);
}

TEST_F(Menu, APastedTextSoundsOnceAndKeysAfterItStillCount) {
  Type("pasted text, thousands of characters long");
  Pause(300);
  Press({KeyDown, KeyEnter});
  EXPECT_EQ(PickMain(), 2);
  ExpectErrorSounds(1);
}

TEST_F(Menu, RefusedArgumentsDrawNothingAndReadNoKey) {
  struct Case {
    const char* what;
    int itemCount;
    const char* alignment;
    float leftColumn, rightColumn;
    int firstRow;
  };
  const std::vector<std::string> many(30, "item");
  const Case cases[] = {
      {"one item", 1, "C", 20, 60, 10},        {"24 items", 24, "C", 20, 60, 10},
      {"alignment X", 4, "X", 20, 60, 10},     {"empty alignment", 4, "", 20, 60, 10},
      {"alignment CL", 4, "CL", 20, 60, 10},   {"left column 0.5", 4, "C", 0.5f, 60, 10},
      {"right column 81", 4, "C", 20, 81, 10}, {"first row 26", 4, "C", 20, 60, 26},
      {"first row 0", 4, "C", 20, 60, 0},
  };
  MarkScreen('.');
  SetColors(3, 2);
  const ScreenGrid before = ConsoleScreen();
  Press({KeyDown, KeyEnter});
  for (const Case& c : cases) {
    EXPECT_EQ(MenuPick(many, c.itemCount, c.alignment, c.leftColumn, c.rightColumn, c.firstRow, 14, 4, 4, 15), 0)
        << c.what;
  }
  // More items counted than given.
  EXPECT_EQ(MenuPick(MainItems, 5, "C", 20, 60, 10, 14, 4, 4, 15), 0);
  EXPECT_EQ(ConsoleScreen(), before);
  EXPECT_EQ(CurrentForeground(), 3);
  EXPECT_EQ(CurrentBackground(), 2);
  EXPECT_TRUE(speaker->Sounds.empty());
  EXPECT_EQ(ReadKey(), KeyDown);  // the keys are still waiting
}

TEST_F(Menu, LowerCaseAlignmentIsTakenAsUpperCase) {
  Press({KeyEnter});
  EXPECT_EQ(PickMain("c"), 1);
  EXPECT_EQ(TextAt(13, 34, 11), "EXIT to DOS");
  ClearScreen();
  Press({KeyEnter});
  EXPECT_EQ(PickMain("l"), 1);
  EXPECT_EQ(TextAt(13, 20, 11), "EXIT to DOS");
  ClearScreen();
  Press({KeyEnter});
  EXPECT_EQ(PickMain("r"), 1);
  EXPECT_EQ(TextAt(13, 49, 11), "EXIT to DOS");
}

TEST_F(Menu, BarStartsHalfwayRoundedToTheEvenColumn) {
  struct Case {
    std::size_t widestItem;
    int firstColumn;  // barStart - 1, halves to the even neighbour
  };
  // barStart = 20 + (39 - widestItem) / 2.
  for (Case c : {Case{20, 28}, Case{21, 28}, Case{19, 29}, Case{18, 30}}) {
    SCOPED_TRACE(testing::Message() << "widest item " << c.widestItem);
    SetColors(7, 0);
    ClearScreen();
    const std::vector<std::string> items = {"ab", std::string(c.widestItem, 'w'), "c"};
    Press({KeyDown, KeyEnter});
    EXPECT_EQ(MenuPick(items, 3, "C", 20, 60, 10, 14, 4, 4, 15), 2);
    ExpectBar(11, c.firstColumn, c.firstColumn + static_cast<int>(c.widestItem) + 1);
  }
}

TEST_F(Menu, LeftAlignedItemsStandAtTheLeftColumnOutsideTheBar) {
  Press({KeyEnter});
  EXPECT_EQ(PickMain("L"), 1);
  for (int i = 0; i < 4; ++i) {
    const std::string& item = MainItems[static_cast<std::size_t>(i)];
    EXPECT_EQ(TextAt(10 + i, 20, item.size()), item) << i + 1;
  }
  // The current item's text in the highlight pair from column 20, its bar still from 28 to 50.
  ExpectBar(10, 20, 50);
  for (int column = 20; column <= 27; ++column) EXPECT_EQ(At(10, column).Character, MainItems[0][column - 20]);
  EXPECT_EQ(At(11, 20).Attribute, Attr(14, 4));
  EXPECT_EQ(At(11, 19).Attribute, Attr(7, 0));
}

TEST_F(Menu, RightAlignedItemsEndInColumnFiftyNine) {
  Press({KeyDown, KeyEnter});
  EXPECT_EQ(PickMain("R"), 2);
  for (int i = 0; i < 4; ++i) {
    const std::string& item = MainItems[static_cast<std::size_t>(i)];
    int first = 60 - static_cast<int>(item.size());
    EXPECT_EQ(TextAt(10 + i, first, item.size()), item) << i + 1;
    EXPECT_EQ(At(10 + i, 60).Character, ' ') << i + 1;
  }
  ExpectBar(11, 28, 59);  // the bar 28 to 50 and the item's text 45 to 59
}

TEST_F(Menu, ItemsBelowRowTwentyThreeNeverScroll) {
  // No caller puts items there; they are printed without scrolling and rows
  // past the screen are not shown, though the bar can still be moved there.
  MarkScreen('.');
  const std::vector<std::string> items = {"one", "two", "three", "four", "five"};
  Press({KeyDown, KeyDown, KeyEnter});
  EXPECT_EQ(MenuPick(items, 5, "C", 20, 60, 23, 14, 4, 4, 15), 3);
  EXPECT_EQ(Row(1), std::string(80, '.'));
  EXPECT_EQ(TextAt(23, 38, 3), "one");
  EXPECT_EQ(TextAt(24, 38, 3), "two");
  EXPECT_EQ(TextAt(25, 37, 5), "three");
  EXPECT_EQ(At(25, 36).Attribute, Attr(4, 15));  // the bar, columns 36 to 42
  EXPECT_EQ(At(25, 35).Attribute, Attr(7, 0));

  MarkScreen('.');
  Press({KeyUp, KeyEnter});
  EXPECT_EQ(MenuPick(items, 5, "L", 70, 60, 24, 14, 4, 4, 15), 5);
  EXPECT_EQ(Row(1), std::string(80, '.'));
  EXPECT_EQ(TextAt(24, 70, 3), "one");
  EXPECT_EQ(TextAt(25, 70, 3), "two");
}

TEST_F(Menu, PiecesPastTheScreenEdgesAreCut) {
  const std::vector<std::string> items = {std::string(30, 'a'), "b"};
  MarkScreen('.');
  Press({KeyEnter});
  // Bar from column round(1 + (5 - 1 - 1 - 30) / 2 - 1) = -14, the "R" item from column -25.
  EXPECT_EQ(MenuPick(items, 2, "R", 1, 5, 5, 14, 4, 4, 15), 1);
  EXPECT_EQ(TextAt(5, 1, 18), "aaaa" + std::string(13, ' ') + ".");
  EXPECT_EQ(TextAt(6, 1, 5), "...b.");
  EXPECT_EQ(Row(4), std::string(80, '.'));

  MarkScreen('.');
  Press({KeyEnter});
  EXPECT_EQ(MenuPick(items, 2, "L", 70, 80, 5, 14, 4, 4, 15), 1);
  EXPECT_EQ(TextAt(5, 70, 11), std::string(11, 'a'));
  EXPECT_EQ(Row(6).substr(0, 69), std::string(69, '.'));  // nothing wrapped onto the next row
}

}  // namespace

}  // namespace tarvek
