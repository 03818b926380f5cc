// The two kinds of display a screen tests for, the colour pair a screen
// should take on each, and the column where a centred text starts.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/console/screen.h"
#include "runtime/windows/layout.h"

namespace tarvek {

struct Display {
  bool Monochrome;
  const char* Name;
  // The pair expected on this display: the first on colour, the second on monochrome.
  ColorPair Pick(ColorPair colour, ColorPair monochrome) const { return Monochrome ? monochrome : colour; }
};
inline constexpr Display Displays[] = {{false, "colour"}, {true, "monochrome"}};

// A pair as the cell attribute it gives.
inline std::uint8_t AttrOf(ColorPair pair) { return MakeAttribute(pair.Foreground, pair.Background); }

// The column where CenterText starts a text.
inline int CentreColumn(std::string_view text) { return (ScreenColumns - static_cast<int>(text.size())) / 2; }

}  // namespace tarvek
