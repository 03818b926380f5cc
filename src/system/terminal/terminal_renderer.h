// Draws the screen grid on a terminal: the bytes that bring what is shown to what is wanted.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/console/screen.h"

namespace tarvek {

enum class ColorMode {
  Palette16,   // the 8 ANSI colours and their bright forms
  TrueColor,   // the exact PC palette as 24-bit colours
  Monochrome,  // no colours: intensity, reverse, underline and blink only
};

// What the terminal is known to show; a fresh state repaints everything, and
// so does a frame of another size than the one before.
struct RendererState {
  CellPicture Shown;
  bool Valid = false;
  bool CursorShown = false;
  int Row = 0;  // terminal cursor after the last write; 0 when unknown
  int Column = 0;
  bool AttributeKnown = false;
  std::uint16_t Attribute = 0;
};

// The bytes of one frame: only the cells that differ from state.Shown, the
// colours sent only when they change, the cursor moved only when needed.
// Updates state to what the terminal shows afterwards.
std::string RenderFrame(const ScreenGrid& wanted, const CursorState& cursor, RendererState& state, ColorMode mode);

// The same for a picture of the whole terminal, of any size, with no cursor.
std::string RenderPicture(const CellPicture& wanted, RendererState& state, ColorMode mode);

}  // namespace tarvek
