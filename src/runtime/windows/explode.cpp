#include "runtime/windows/explode.h"

#include <algorithm>
#include <cmath>

namespace tarvek {

int ExplodeStep(ExplodeMode explodeMode, int top, int left, int bottom, int right) {
  int step = 0;
  switch (explodeMode) {
    case ExplodeMode::ProportionalStep:
      step = bottom > top ? static_cast<int>(std::floor(static_cast<double>(right - left) / (bottom - top)))
                          : right - left;
      break;
    case ExplodeMode::StepThree: step = 3; break;
    case ExplodeMode::StepOne: step = 1; break;
    default: return 0;
  }
  return std::max(step, 1);
}

std::vector<ExplodeBox> ExplodeBoxes(ExplodeMode explodeMode, int top, int left, int bottom, int right) {
  std::vector<ExplodeBox> boxes;
  int step = ExplodeStep(explodeMode, top, left, bottom, right);
  if (step == 0 || bottom < top || right < left) return boxes;
  // The centre, rounded towards the top left: left + floor((right - left) / 2).
  int cx1 = left + (right - left) / 2;
  int cx2 = cx1;
  int cy1 = top + (bottom - top) / 2;
  int cy2 = cy1;
  while (cx1 > left + 1 || cy1 > top + 1) {
    if (cx1 > left) cx1 -= step;
    if (cx2 < right) cx2 += step;
    if (cy1 > top) --cy1;
    if (cy2 < bottom) ++cy2;
    if (cx1 < left) {
      cx1 = left;
      cx2 = right;
    }
    // The right side can pass the border while the left one has just reached
    // its own: held on the border, the box never draws outside the window.
    if (cx2 > right) cx2 = right;
    if (cy1 < top) {
      cy1 = top;
      cy2 = bottom;
    }
    boxes.push_back({cy1, cx1, cy2, cx2});
  }
  return boxes;
}

}  // namespace tarvek
