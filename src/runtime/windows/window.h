// DrawWindow: a framed window on the text screen, in one of six line styles
// and ten layouts, with an optional opening animation, shadow and title.
#pragma once

#include <string_view>

#include "runtime/windows/explode.h"
#include "runtime/windows/frame_glyphs.h"
#include "runtime/windows/window_rows.h"

namespace tarvek {

// Draws the window with its borders in rows top to bottom and columns left to
// right, its inside blank, in foreground on background; layout is a
// WindowLayout, frameStyle a FrameStyle, explodeMode an ExplodeMode. A
// shadowColor of 0 or more draws a shadow of full blocks in that colour on
// black one row below and two columns right of the window; a title set into
// the top border is left out when longer than right - left - 4. Numbers out
// of range are brought into it. On return the colours are foreground on
// background and the output position is column 1 of the row below the last
// piece printed.
void DrawWindow(float top, float left, float bottom, float right, int foreground, int background, WindowLayout layout,
                FrameStyle frameStyle, int shadowColor, ExplodeMode explodeMode, std::string_view title);

}  // namespace tarvek
