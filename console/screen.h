// The 80 by 25 text screen as a grid of cells: a PC character and a colour attribute each.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;

// A PC colour attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  std::uint8_t Character = ' ';
  std::uint8_t Attribute = 0x07;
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
std::uint8_t MakeAttribute(int foreground, int background);
inline int AttributeForeground(std::uint8_t attribute) { return attribute & 0x0F; }
inline int AttributeBackground(std::uint8_t attribute) { return (attribute >> 4) & 0x07; }
inline bool AttributeBlinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

// The characters of one row (80 PC bytes), for tests and diagnostics.
std::string RowText(const ScreenGrid& grid, int row);

// Where the cursor stands on the grid, and whether it is shown.
struct CursorState {
  bool Visible = false;
  int Row = 1;
  int Column = 1;
};
