// Printing one piece of a window or menu at a screen position, kept on the
// screen: nothing wraps and nothing scrolls.
#pragma once

#include <string_view>

namespace tarvek {

// Prints text at (row, column) in the current colours and ends the line, so
// that the output position is column 1 of the next row. The part of the text
// left of column 1 or right of column 80 is cut off, and a piece wholly off
// the screen is not printed at all. A line end on row 24 would scroll the
// screen, so there the output position is moved to row 25, column 1 instead;
// on row 25 it stays just behind the text.
void PrintPiece(int row, int column, std::string_view text);

}  // namespace tarvek
