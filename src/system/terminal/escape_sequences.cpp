/*
 * Appends cursor and graphics sequences to the caller's string and predicts the cursor moves'
 * lengths without building them, so each length must change with its append.
 */
#include "system/terminal/escape_sequences.h"

namespace tarvek {

namespace escape {

namespace {

// Right from 0 up; a negative value counts as one digit.
int DigitCount(int value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

void AppendCursorTo(std::string& out, int row, int column) {
  out += ControlSequence;
  out += std::to_string(row);
  if (column != 1) {
    out += ';';
    out += std::to_string(column);
  }
  out += 'H';
}

void AppendCursorForward(std::string& out, int count) {
  out += ControlSequence;
  // A 0 is written out, yet terminals move one column for it.
  if (count != 1) out += std::to_string(count);
  out += 'C';
}

void AppendSelectGraphics(std::string& out, std::string_view parameters) {
  out += ControlSequence;
  out += parameters;
  out += 'm';
}

int CursorToLength(int row, int column) {
  // Row 12, column 40: 2 + 2 + 3 + 1 = 8.
  return static_cast<int>(ControlSequence.size()) + DigitCount(row) + (column == 1 ? 0 : 1 + DigitCount(column)) + 1;
}

int CursorForwardLength(int count) {
  return static_cast<int>(ControlSequence.size()) + (count != 1 ? DigitCount(count) : 0) + 1;
}

}  // namespace escape

}  // namespace tarvek
