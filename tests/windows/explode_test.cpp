// The explode animation's step and frames, and the cases where the plain
// rule would never end or would reach beyond the window.
#include "runtime/windows/explode.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/console/console.h"
#include "runtime/windows/window.h"
#include "tests/support/console_test.h"
#include "tests/windows/ui_checks.h"

namespace tarvek {

namespace {

TEST(ExplodeStep, ThreeModesAndTheCasesWithoutAUsableRatio) {
  struct Case {
    ExplodeMode mode;
    int top, left, bottom, right;
    int step;
  };
  const Case cases[] = {
      {ExplodeMode::ProportionalStep, 8, 27, 17, 51, 2},  // floor(24 / 9)
      {ExplodeMode::ProportionalStep, 7, 22, 11, 60, 9},  // floor(38 / 4)
      {ExplodeMode::StepThree, 8, 27, 17, 51, 3},        {ExplodeMode::StepOne, 8, 27, 17, 51, 1},
      {ExplodeMode::NoExplode, 8, 27, 17, 51, 0},        {static_cast<ExplodeMode>(7), 8, 27, 17, 51, 0},
      {ExplodeMode::ProportionalStep, 2, 10, 20, 14, 1},  // floor(4 / 18) = 0 would never widen the box
      {ExplodeMode::ProportionalStep, 5, 10, 5, 40, 30},  // one row: no ratio, the whole width at once
      {ExplodeMode::ProportionalStep, 5, 10, 5, 10, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExplodeStep(c.mode, c.top, c.left, c.bottom, c.right), c.step)
        << static_cast<int>(c.mode) << ": " << c.top << "," << c.left << "," << c.bottom << "," << c.right;
  }
}

TEST(ExplodeBoxes, StepsBelowOneAndOneRowWindowsEnd) {
  // Narrower than high: the box widens one column a side until it reaches
  // the sides, and grows in height until its top is one row below the top.
  std::vector<ExplodeBox> narrow = ExplodeBoxes(ExplodeMode::ProportionalStep, 2, 10, 20, 14);
  ASSERT_EQ(narrow.size(), 8u);
  EXPECT_EQ(narrow[0], (ExplodeBox{10, 11, 12, 13}));
  EXPECT_EQ(narrow[1], (ExplodeBox{9, 10, 13, 14}));
  EXPECT_EQ(narrow[7], (ExplodeBox{3, 10, 19, 14}));

  std::vector<ExplodeBox> oneRow = ExplodeBoxes(ExplodeMode::ProportionalStep, 5, 10, 5, 40);
  ASSERT_EQ(oneRow.size(), 1u);
  EXPECT_EQ(oneRow[0], (ExplodeBox{5, 10, 5, 40}));

  EXPECT_TRUE(ExplodeBoxes(ExplodeMode::ProportionalStep, 5, 10, 5, 10).empty());
  EXPECT_TRUE(ExplodeBoxes(ExplodeMode::NoExplode, 8, 27, 17, 51).empty());
  EXPECT_TRUE(ExplodeBoxes(ExplodeMode::StepOne, 10, 27, 8, 51).empty());  // bottom above top
}

TEST(ExplodeBoxes, TheBoxNeverReachesBeyondTheWindow) {
  // With step 3 the left side lands on column 1 exactly while the right side
  // would go on to column 10, two columns past the window's right border.
  std::vector<ExplodeBox> boxes = ExplodeBoxes(ExplodeMode::StepThree, 1, 1, 7, 8);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], (ExplodeBox{3, 1, 5, 7}));
  EXPECT_EQ(boxes[1], (ExplodeBox{2, 1, 6, 8}));

  for (ExplodeMode mode : {ExplodeMode::ProportionalStep, ExplodeMode::StepThree, ExplodeMode::StepOne}) {
    for (int top = 1; top <= 22; top += 3) {
      for (int bottom = top; bottom <= 23; bottom += 2) {
        for (int left = 1; left <= 70; left += 7) {
          for (int right = left; right <= 80; right += 3) {
            for (const ExplodeBox& box : ExplodeBoxes(mode, top, left, bottom, right)) {
              ASSERT_TRUE(box.Top >= top && box.Bottom <= bottom && box.Left >= left && box.Right <= right &&
                          box.Top <= box.Bottom && box.Left <= box.Right)
                  << static_cast<int>(mode) << ": " << top << "," << left << "," << bottom << "," << right;
            }
          }
        }
      }
    }
  }
}

using Explode = ConsoleTest;

TEST_F(Explode, NoFrameIsLeftBesideTheWindow) {
  MarkScreen('.');
  backend->KeepFrames = true;
  backend->Frames.clear();
  DrawWindow(1, 1, 7, 8, 7, 0, WindowLayout::Plain, FrameStyle::SingleLine, -1, ExplodeMode::StepThree, "");
  ASSERT_EQ(backend->Frames.size(), 2u);
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(TextAt(row, 9, 3), "...") << row;
  }
  EXPECT_EQ(TextAt(1, 1, 8), Pc({218}) + Repeat(196, 6) + Pc({191}));
}

TEST_F(Explode, NarrowAndOneRowWindowsFinish) {
  backend->KeepFrames = true;
  ClearScreen();
  backend->Frames.clear();
  DrawWindow(2, 10, 20, 14, 7, 0, WindowLayout::Plain, FrameStyle::DoubleLine, -1, ExplodeMode::ProportionalStep, "");
  EXPECT_EQ(backend->Frames.size(), 8u);
  EXPECT_EQ(TextAt(20, 10, 5), Pc({200, 205, 205, 205, 188}));

  ClearScreen();
  backend->Frames.clear();
  DrawWindow(5, 10, 5, 40, 7, 0, WindowLayout::Plain, FrameStyle::DoubleLine, -1, ExplodeMode::ProportionalStep, "");
  EXPECT_EQ(backend->Frames.size(), 1u);
  // A window of one row is its bottom line.
  EXPECT_EQ(TextAt(5, 10, 31), Pc({200}) + Repeat(205, 29) + Pc({188}));
  EXPECT_EQ(Row(4), std::string(80, ' '));
  EXPECT_EQ(Row(6), std::string(80, ' '));
}

}  // namespace

}  // namespace tarvek
