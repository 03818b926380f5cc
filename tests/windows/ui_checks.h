// PC-character strings and a marked screen for the window and menu tests.
#pragma once

#include <initializer_list>
#include <string>

#include "runtime/console/console.h"

namespace tarvek {

// The characters of the given codes.
inline std::string Pc(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text.push_back(static_cast<char>(code));
  return text;
}

// count copies of one character.
inline std::string Repeat(int code, int count) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

// Fills all 25 rows with a marker character in 7 on 0, so that every cell a
// call writes shows up; leaves the output position at row 1, column 1.
inline void MarkScreen(char marker) {
  SetColors(7, 0);
  for (int row = 1; row <= ScreenRows; ++row) {
    MoveCursor(row, 1);
    PrintText(Target::Screen, std::string(ScreenColumns, marker), NoLineEnd);
  }
  MoveCursor(1, 1);
}

}  // namespace tarvek
