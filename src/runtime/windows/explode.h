// The opening animation of a window: a frame growing out of its centre.
#pragma once

#include <vector>

namespace tarvek {

enum class ExplodeMode {
  NoExplode,
  ProportionalStep,
  StepThree,
  StepOne,
};

// One frame of the animation, in screen rows and columns.
struct ExplodeBox {
  int Top;
  int Left;
  int Bottom;
  int Right;
  friend bool operator==(const ExplodeBox&, const ExplodeBox&) = default;
};

// Columns the box widens by on each side per frame: for ProportionalStep
// floor((right - left) / (bottom - top)), so that width and height grow
// together; for a one-row window (bottom equal to top) the whole width
// right - left, as the ratio grows without bound. A step below 1 is taken as
// 1, so that the box always widens and the animation ends. 0 for NoExplode
// and for modes outside 0 to 3.
int ExplodeStep(ExplodeMode explodeMode, int top, int left, int bottom, int right);

// The frames of the animation for a window with top <= bottom and
// left <= right, in the order they are drawn; none for NoExplode. The box
// grows one row a side and explodeStep columns a side per frame until its
// left side is within one column of left and its top within one row of top.
// It never reaches beyond the window: a side that would pass the window's
// border stops on it.
std::vector<ExplodeBox> ExplodeBoxes(ExplodeMode explodeMode, int top, int left, int bottom, int right);

}  // namespace tarvek
