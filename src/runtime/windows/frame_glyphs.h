// The six line styles of a window frame and the seventeen code page 437
// characters each one draws with.
#pragma once

#include <cstdint>

namespace tarvek {

enum class FrameStyle {
  SingleLine,
  DoubleLine,
  DoubleSides,
  DoubleTopBottom,
  DoubleOuterSingleInner,
  SingleOuterDoubleInner,
};

// Characters of one style. The inner ones draw the dividers of a layout; the
// title brackets join the title to the top border.
struct FrameGlyphs {
  char TopLeft;
  char Horizontal;
  char TopRight;
  char Vertical;
  char BottomLeft;
  char BottomRight;
  char LeftTee;
  char RightTee;
  char TopTee;
  char BottomTee;
  char Cross;
  char InnerVertical;
  char InnerHorizontal;
  char InnerTopTee;
  char InnerBottomTee;
  char TitleLeft;
  char TitleRight;
};

// The glyphs of a style 0 to 5; any other number gets SingleLine's.
const FrameGlyphs& FrameGlyphsOf(FrameStyle frameStyle);

}  // namespace tarvek
