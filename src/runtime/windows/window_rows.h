// The ten window layouts and the row strings a window is drawn from.
#pragma once

#include <string>
#include <vector>

#include "runtime/windows/frame_glyphs.h"

namespace tarvek {

enum class WindowLayout {
  Plain,
  HeaderAndFooter,
  Header,
  Footer,
  TwoColumns,
  TwoRows,
  FourPanes,
  HeaderTwoColumns,
  TwoColumnsFooter,
  HeaderTwoColumnsFooter,
};

// Widths of the two panes beside a vertical divider in an inner width of w
// columns: Left + 1 + Right = w, the left pane one wider when w is even.
struct PaneWidths {
  int Left;
  int Right;
};
PaneWidths PaneWidthsFor(int innerWidth);

// The least height a layout needs for its rows not to overlap.
int LeastHeight(WindowLayout layout);

// first, then width - 2 copies of fill, then last: exactly width characters
// (only first when width is 1, nothing when it is below 1).
std::string LineRow(char first, char fill, char last, int width);

// The strings of window rows 1 to height, each innerWidth + 2 characters,
// composed as the layout says. A layout 0 to 9 too low for its bands is drawn
// plain; a layout with a vertical divider but no column for it (innerWidth
// below 1) leaves the divider out. No rows when height is below 1.
std::vector<std::string> ComposeWindowRows(WindowLayout layout, const FrameGlyphs& glyphs, int height, int innerWidth);

}  // namespace tarvek
