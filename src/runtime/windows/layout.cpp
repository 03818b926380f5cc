#include "runtime/windows/layout.h"

#include <cmath>

#include "runtime/console/console.h"

namespace tarvek {

void SetColorPair(ColorPair pair) { SetColors(pair.Foreground, pair.Background); }

void CenterText(std::string_view text, int row) {
  int column = (ScreenColumns - static_cast<int>(text.size())) / 2;
  MoveCursor(row, column);
  PrintText(Target::Screen, text, NoLineEnd);
}

void CenterBetween(std::string_view text, int row, float left, float right) {
  float width = right - left;
  auto length = static_cast<float>(text.size());
  if (length > width) return;
  int column = static_cast<int>(std::lround(left + std::floor((width - length) / 2)));
  MoveCursor(row, column);
  PrintText(Target::Screen, text, WithLineEnd);
}

void CenterLprint(std::string_view text) {
  int column = (ScreenColumns - static_cast<int>(text.size())) / 2;
  TabTo(Target::Printer, column);
  PrintText(Target::Printer, text, WithLineEnd);
}

int IsColorDisplayFor(std::uint8_t videoPortByte) { return videoPortByte == 0xB4 ? 0 : 1; }

bool ColorFlag() { return IsColorDisplay() != 0; }

int IsColorDisplay() { return IsColorDisplayFor(ConsoleIsMonochrome() ? 0xB4 : 0xD4); }

int RoundToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace tarvek
