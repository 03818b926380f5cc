// MenuPick: the highlight-bar menu, a column of items chosen with the cursor
// keys and Enter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvek {

// Shows items 1 to itemCount on rows firstRow onwards, placed between
// leftColumn and rightColumn by alignment ("C" centred, "L" flush left, "R"
// flush right, either case), and lets the user move the bar. Returns the
// number of the item chosen with Enter, MenuEscape for Esc, or 0 without drawing or
// reading a key when the arguments are refused: itemCount outside 2 to 23 or
// more than there are items, another alignment, leftColumn below 1,
// rightColumn above 80, firstRow outside 1 to 25. Other keys sound the error
// melody. On return the colours are the last pair set, the highlight pair.
int MenuPick(const std::vector<std::string>& items, int itemCount, std::string_view alignment, float leftColumn,
             float rightColumn, int firstRow, int normalForeground, int normalBackground, int highlightForeground,
             int highlightBackground);

// What MenuPick returns for Esc.
inline constexpr int MenuEscape = 27;

// The error sound of a key the menu does not know.
inline constexpr std::string_view MenuErrorMelody = "L60 N1 N0 N1";

}  // namespace tarvek
