#include "runtime/windows/menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "runtime/windows/layout.h"
#include "runtime/windows/screen_piece.h"

namespace tarvek {

namespace {

// Far enough off the screen that nothing of a piece there is printed.
constexpr double OffScreen = 10000;

// A real column rounded, halves to the even neighbour; values beyond the
// screen (infinities, no number) are held far outside it.
int ColumnOf(double value) {
  if (!(value > -OffScreen)) return static_cast<int>(-OffScreen);
  if (value > OffScreen) return static_cast<int>(OffScreen);
  return RoundToEven(value);
}

struct Menu {
  const std::vector<std::string>& Items;
  char Alignment;
  double LeftColumn;
  double RightColumn;
  int FirstRow;
  int BarColumn;
  std::string Bar;
};

int RowOf(const Menu& menu, int item) { return menu.FirstRow + item - 1; }

// An item's text at its aligned place, with a line end.
void PrintItem(const Menu& menu, int item) {
  const std::string& text = menu.Items[static_cast<std::size_t>(item - 1)];
  int row = RowOf(menu, item);
  auto length = static_cast<double>(text.size());
  if (menu.Alignment == 'L') {
    PrintPiece(row, ColumnOf(menu.LeftColumn), text);
  } else if (menu.Alignment == 'R') {
    PrintPiece(row, ColumnOf(menu.RightColumn - length), text);
  } else if (row < ScreenRows - 1) {
    CenterBetween(text, row, static_cast<float>(menu.LeftColumn), static_cast<float>(menu.RightColumn));
  } else if (length <= menu.RightColumn - menu.LeftColumn) {
    // The same place as CenterBetween's, printed without the line end that
    // would scroll the screen from the foot of it.
    PrintPiece(row, ColumnOf(menu.LeftColumn + std::floor((menu.RightColumn - menu.LeftColumn - length) / 2)), text);
  }
}

// The bar and then the item's text over it, in one colour pair.
void DrawItem(const Menu& menu, int item, int foreground, int background) {
  SetColors(foreground, background);
  PrintPiece(RowOf(menu, item), menu.BarColumn, menu.Bar);
  PrintItem(menu, item);
}

bool IsMovementKey(const std::string& key) {
  return key == KeyUp || key == KeyDown || key == KeyHome || key == KeyPageUp || key == KeyEnd || key == KeyPageDown;
}

int MovedTo(const std::string& key, int current, int itemCount) {
  if (key == KeyUp) return current == 1 ? itemCount : current - 1;
  if (key == KeyDown) return current == itemCount ? 1 : current + 1;
  if (key == KeyHome || key == KeyPageUp) return 1;
  return itemCount;  // End, Page Down
}

}  // namespace

int MenuPick(const std::vector<std::string>& items, int itemCount, std::string_view alignment, float leftColumn,
             float rightColumn, int firstRow, int normalForeground, int normalBackground, int highlightForeground,
             int highlightBackground) {
  std::string upper(alignment);
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (itemCount < 2 || itemCount > 23) return 0;
  if (upper != "C" && upper != "L" && upper != "R") return 0;
  if (!(leftColumn >= 1)) return 0;
  if (!(rightColumn <= 80)) return 0;
  if (firstRow < 1 || firstRow > ScreenRows) return 0;
  // Items the caller counted but did not give cannot be shown.
  if (static_cast<std::size_t>(itemCount) > items.size()) return 0;

  std::size_t widestItem = 0;
  for (int i = 0; i < itemCount; ++i) widestItem = std::max(widestItem, items[static_cast<std::size_t>(i)].size());
  double left = leftColumn;
  double right = rightColumn;
  double barStart = left + (right - left - 1 - static_cast<double>(widestItem)) / 2;
  Menu menu{items, upper[0], left, right, firstRow, ColumnOf(barStart - 1), std::string(widestItem + 2, ' ')};

  SetColors(normalForeground, normalBackground);
  for (int item = 1; item <= itemCount; ++item) PrintItem(menu, item);
  int current = 1;
  DrawItem(menu, current, highlightForeground, highlightBackground);

  while (true) {
    std::string key = WaitForKey();
    if (key == KeyEnter) return current;
    if (key == KeyEscape) return MenuEscape;
    if (!IsMovementKey(key)) {
      // One error sound for a burst of unknown keys: a pasted text would
      // otherwise keep the menu beeping for a tenth of a second a character.
      if (!KeyWaiting()) PlayMelody(MenuErrorMelody);
      continue;
    }
    DrawItem(menu, current, normalForeground, normalBackground);
    current = MovedTo(key, current, itemCount);
    DrawItem(menu, current, highlightForeground, highlightBackground);
  }
}

}  // namespace tarvek
