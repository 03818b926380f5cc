#include "runtime/windows/window.h"

#include <string>
#include <vector>

#include "runtime/console/console.h"
#include "runtime/windows/layout.h"
#include "runtime/windows/screen_piece.h"

namespace tarvek {

namespace {

constexpr char FullBlock = static_cast<char>(219);

// A coordinate held to its range; one that is no number at all takes the lower bound.
int Coordinate(float value, int least, int most) {
  if (!(value >= static_cast<float>(least))) return least;
  if (value > static_cast<float>(most)) return most;
  return RoundToEven(value);
}

int InRangeOr(int value, int least, int most, int otherwise) {
  return value >= least && value <= most ? value : otherwise;
}

// An enumerator that lies outside its list (a value cast from a number) falls back to otherwise.
template <typename Enum>
Enum InRangeOr(Enum value, Enum least, Enum most, Enum otherwise) {
  auto number = static_cast<int>(value);
  return number >= static_cast<int>(least) && number <= static_cast<int>(most) ? value : otherwise;
}

// The outline of one animation frame, its inside blank (a box of one row
// shows its bottom line, as a window of one row does).
void DrawExplodeBox(const ExplodeBox& box, const FrameGlyphs& g) {
  int width = box.Right - box.Left + 1;
  PrintPiece(box.Top, box.Left, LineRow(g.TopLeft, g.Horizontal, g.TopRight, width));
  std::string side = LineRow(g.Vertical, ' ', g.Vertical, width);
  for (int row = box.Top + 1; row <= box.Bottom - 1; ++row) PrintPiece(row, box.Left, side);
  PrintPiece(box.Bottom, box.Left, LineRow(g.BottomLeft, g.Horizontal, g.BottomRight, width));
}

void DrawShadow(int top, int left, int bottom, int right, int shadowColor) {
  SetColors(shadowColor, 0);
  const std::string side(2, FullBlock);
  for (int row = top + 1; row <= bottom + 1; ++row) PrintPiece(row, right + 1, side);
  if (right > left) PrintPiece(bottom + 1, left + 2, std::string(static_cast<std::size_t>(right - left), FullBlock));
}

}  // namespace

void DrawWindow(float top, float left, float bottom, float right, int foreground, int background, WindowLayout layout,
                FrameStyle frameStyle, int shadowColor, ExplodeMode explodeMode, std::string_view title) {
  int topRow = Coordinate(top, 1, 22);
  int bottomRow = Coordinate(bottom, 3, 23);
  int rightColumn = Coordinate(right, 3, 80);
  int leftColumn = Coordinate(left, 1, 80);
  foreground = InRangeOr(foreground, 0, 15, 7);
  background = InRangeOr(background, 0, 7, 0);
  layout = InRangeOr(layout, WindowLayout::Plain, WindowLayout::HeaderTwoColumnsFooter, WindowLayout::Plain);
  frameStyle =
      InRangeOr(frameStyle, FrameStyle::SingleLine, FrameStyle::SingleOuterDoubleInner, FrameStyle::SingleLine);
  if (shadowColor > 15) shadowColor = 0;
  explodeMode = InRangeOr(explodeMode, ExplodeMode::NoExplode, ExplodeMode::StepOne, ExplodeMode::NoExplode);

  if (static_cast<long long>(title.size()) > rightColumn - leftColumn - 4) title = {};
  const FrameGlyphs& glyphs = FrameGlyphsOf(frameStyle);
  int height = bottomRow - topRow + 1;
  int innerWidth = rightColumn - leftColumn - 1;
  std::vector<std::string> rows = ComposeWindowRows(layout, glyphs, height, innerWidth);

  SetColors(foreground, background);
  // A window with its bottom above its top or its right border left of its
  // left one covers no cell: nothing of it is drawn.
  if (height < 1 || rightColumn < leftColumn) return;

  for (const ExplodeBox& box : ExplodeBoxes(explodeMode, topRow, leftColumn, bottomRow, rightColumn)) {
    DrawExplodeBox(box, glyphs);
    AnimationFrame();
  }
  for (int i = 1; i <= height; ++i) PrintPiece(topRow + i - 1, leftColumn, rows[static_cast<std::size_t>(i - 1)]);
  if (shadowColor >= 0) DrawShadow(topRow, leftColumn, bottomRow, rightColumn, shadowColor);
  SetColors(foreground, background);
  if (!title.empty()) {
    std::string bracketed(1, glyphs.TitleLeft);
    bracketed.append(title);
    bracketed.push_back(glyphs.TitleRight);
    PrintPiece(topRow, leftColumn + 1, bracketed);
  }
}

}  // namespace tarvek
