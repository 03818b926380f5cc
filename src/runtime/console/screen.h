// The 80 by 25 text screen as a grid of cells: a PC character and a colour attribute each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvek {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;

// A PC colour attribute: bits 0-3 foreground, bits 4-6 background, bit 7
// blink, as the PC's text screens hold it; bit 8 the background's intensity,
// which the PC gives up to blinking and a picture of the whole terminal (the
// map) takes instead, so that a cell's two halves may show all 16 colours.
struct Cell {
  std::uint8_t Character = ' ';
  std::uint16_t Attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenGrid {
  std::array<Cell, ScreenRows * ScreenColumns> Cells{};

  // Rows and columns count from 1.
  Cell& At(int row, int column) { return Cells[(row - 1) * ScreenColumns + (column - 1)]; }
  const Cell& At(int row, int column) const { return Cells[(row - 1) * ScreenColumns + (column - 1)]; }
  friend bool operator==(const ScreenGrid&, const ScreenGrid&) = default;
};

// Foreground 0-31 (16-31 blink), background 0-15 (only the low three bits colour).
std::uint16_t MakeAttribute(int foreground, int background);
// Foreground and background 0-15 each, no blink: all 16 colours behind too.
std::uint16_t MakeFullColorAttribute(int foreground, int background);
inline constexpr std::uint16_t BrightBackgroundBit = 0x100;
inline int AttributeForeground(std::uint16_t attribute) { return attribute & 0x0F; }
// The background as the PC's text screens show it (0-7), and with its intensity (0-15).
inline int AttributeBackground(std::uint16_t attribute) { return (attribute >> 4) & 0x07; }
inline int AttributeFullBackground(std::uint16_t attribute) {
  return AttributeBackground(attribute) | ((attribute & BrightBackgroundBit) ? 8 : 0);
}
inline bool AttributeBlinks(std::uint16_t attribute) { return (attribute & 0x80) != 0; }

// The characters of one row (80 PC bytes), for tests and diagnostics.
std::string RowText(const ScreenGrid& grid, int row);

// A picture of cells of any size, for a screen that fills the whole
// terminal however large (the map): rows and columns from 1.
struct CellPicture {
  int Rows = 0;
  int Columns = 0;
  std::vector<Cell> Cells;  // row by row

  CellPicture() = default;
  CellPicture(int rows, int columns)
      : Rows(rows), Columns(columns), Cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}
  Cell& At(int row, int column) { return Cells[static_cast<std::size_t>((row - 1) * Columns + (column - 1))]; }
  const Cell& At(int row, int column) const {
    return Cells[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
  }
  friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

// Where the cursor stands on the grid, and whether it is shown.
struct CursorState {
  bool Visible = false;
  int Row = 1;
  int Column = 1;
};

}  // namespace tarvek
