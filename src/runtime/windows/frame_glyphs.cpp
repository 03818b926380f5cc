#include "runtime/windows/frame_glyphs.h"

namespace tarvek {

namespace {

constexpr char Pc(int code) { return static_cast<char>(static_cast<std::uint8_t>(code)); }

// Styles 0 to 3 draw inner lines with their outer characters; styles 4 and 5
// draw them in the other weight, with junctions of the two weights.
constexpr FrameGlyphs Styles[] = {
    // SingleLine
    {Pc(218), Pc(196), Pc(191), Pc(179), Pc(192), Pc(217), Pc(195), Pc(180), Pc(194), Pc(193), Pc(197), Pc(179),
     Pc(196), Pc(194), Pc(193), Pc(180), Pc(195)},
    // DoubleLine
    {Pc(201), Pc(205), Pc(187), Pc(186), Pc(200), Pc(188), Pc(204), Pc(185), Pc(203), Pc(202), Pc(206), Pc(186),
     Pc(205), Pc(203), Pc(202), Pc(181), Pc(198)},
    // DoubleSides
    {Pc(214), Pc(196), Pc(183), Pc(186), Pc(211), Pc(189), Pc(199), Pc(182), Pc(210), Pc(208), Pc(215), Pc(186),
     Pc(196), Pc(210), Pc(208), Pc(180), Pc(195)},
    // DoubleTopBottom
    {Pc(213), Pc(205), Pc(184), Pc(179), Pc(212), Pc(190), Pc(198), Pc(181), Pc(209), Pc(207), Pc(216), Pc(179),
     Pc(205), Pc(209), Pc(207), Pc(181), Pc(198)},
    // DoubleOuterSingleInner
    {Pc(201), Pc(205), Pc(187), Pc(186), Pc(200), Pc(188), Pc(199), Pc(182), Pc(209), Pc(207), Pc(197), Pc(179),
     Pc(196), Pc(194), Pc(193), Pc(181), Pc(198)},
    // SingleOuterDoubleInner
    {Pc(218), Pc(196), Pc(191), Pc(179), Pc(192), Pc(217), Pc(198), Pc(181), Pc(210), Pc(208), Pc(206), Pc(186),
     Pc(205), Pc(203), Pc(202), Pc(180), Pc(195)},
};

}  // namespace

const FrameGlyphs& FrameGlyphsOf(FrameStyle frameStyle) {
  int style = static_cast<int>(frameStyle);
  if (style < static_cast<int>(FrameStyle::SingleLine) ||
      style > static_cast<int>(FrameStyle::SingleOuterDoubleInner)) {
    style = static_cast<int>(FrameStyle::SingleLine);
  }
  return Styles[style];
}

}  // namespace tarvek
