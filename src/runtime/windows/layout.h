// General layout helpers of a screen: colour pairs, centring on a row, between
// columns and on the printer, the display test, and rounding to a cell.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvek {

struct ColorPair {
  int Foreground = 7;
  int Background = 0;
  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

// Shadow colour of the windows that have one (black); -1 means no shadow.
inline constexpr int BlackShadow = 0;
inline constexpr int NoShadow = -1;

// SetColors with a pair.
void SetColorPair(ColorPair pair);

// Prints text centred on a row: column (80 - length) / 2, rounded down; no line end.
void CenterText(std::string_view text, int row);

// Prints text centred between two columns, with a line end; prints nothing
// when the text is wider than the band.
void CenterBetween(std::string_view text, int row, float left, float right);

// Prints text centred on a printer line, with a line end.
void CenterLprint(std::string_view text);

// 1 for a colour display, 0 for a monochrome one (the video controller's port
// byte 0xB4). The console answers it from the terminal.
int IsColorDisplay();
int IsColorDisplayFor(std::uint8_t videoPortByte);

// The colour flag a screen takes when it starts drawing: true on a colour display.
bool ColorFlag();

// A real value as a screen row or column: the nearest whole number, halves to the even neighbour.
int RoundToEven(double value);

}  // namespace tarvek
