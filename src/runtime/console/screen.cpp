/*
 * Packs colour pairs into cell attributes and reads a grid row back as text.
 */
#include "runtime/console/screen.h"

namespace tarvek {

std::uint16_t MakeAttribute(int foreground, int background) {
  // Bit 4 of the foreground moves to bit 7: 31 on 4 gives 0x80 | 0x40 | 0x0F = 0xCF.
  int blink = (foreground & 0x10) ? 0x80 : 0;
  return static_cast<std::uint16_t>(blink | ((background & 0x07) << 4) | (foreground & 0x0F));
}

std::uint16_t MakeFullColorAttribute(int foreground, int background) {
  // 14 on 9 gives 0x100 | 0x10 | 0x0E = 0x11E.
  int bright = (background & 0x08) ? BrightBackgroundBit : 0;
  return static_cast<std::uint16_t>(bright | ((background & 0x07) << 4) | (foreground & 0x0F));
}

std::string RowText(const ScreenGrid& grid, int row) {
  std::string text(ScreenColumns, ' ');
  for (int column = 1; column <= ScreenColumns; ++column) {
    text[column - 1] = static_cast<char>(grid.At(row, column).Character);
  }
  return text;
}

}  // namespace tarvek
