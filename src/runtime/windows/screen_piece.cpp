#include "runtime/windows/screen_piece.h"

#include "runtime/console/console.h"

namespace tarvek {

void PrintPiece(int row, int column, std::string_view text) {
  if (row < 1 || row > ScreenRows) return;
  if (column < 1) {
    auto cut = static_cast<std::size_t>(1 - static_cast<long long>(column));
    if (cut >= text.size()) return;
    text.remove_prefix(cut);
    column = 1;
  }
  if (column > ScreenColumns) return;
  text = text.substr(0, static_cast<std::size_t>(ScreenColumns - column + 1));
  MoveCursor(row, column);
  if (row < ScreenRows - 1) {
    PrintText(Target::Screen, text, WithLineEnd);
  } else {
    PrintText(Target::Screen, text, NoLineEnd);
    if (row == ScreenRows - 1) MoveCursor(ScreenRows, 1);
  }
}

}  // namespace tarvek
