// Screen, colours, printing and wrapping on both targets.
#include <algorithm>
#include <string>

#include "model/typed/number_text.h"
#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/console_state.h"

namespace tarvek {

namespace {

std::uint16_t CurrentAttribute() { return MakeAttribute(Console().Foreground, Console().Background); }

void BlankRow(int row) {
  Cell blank{' ', CurrentAttribute()};
  for (int column = 1; column <= ScreenColumns; ++column) Console().Grid.At(row, column) = blank;
}

// Moves rows first+1..last up by one and blanks the last.
void ScrollRows(int first, int last) {
  ScreenGrid& grid = Console().Grid;
  std::copy(grid.Cells.begin() + first * ScreenColumns, grid.Cells.begin() + last * ScreenColumns,
            grid.Cells.begin() + (first - 1) * ScreenColumns);
  BlankRow(last);
}

void PutScreenCharacter(char ch) {
  ConsoleState& c = Console();
  if (c.Column > ScreenColumns) ScreenLineEnd();
  c.Grid.At(c.Row, c.Column) = Cell{static_cast<std::uint8_t>(ch), CurrentAttribute()};
  ++c.Column;
}

// How long the console waits between two looks at a printer that keeps it
// waiting: a short wait first, doubled up to half a second while the
// printer keeps it waiting, so that a slow queue costs a few wakeups a
// second; keys and signals are taken meanwhile.
constexpr int FirstPrinterWaitMs = 10;
constexpr int LongestPrinterWaitMs = 500;

// Waits until the printer is through with step (Send or Finish); keys typed
// meanwhile were meant for no screen the user saw and are dropped.
template <typename Step>
void WaitForPrinter(Step step) {
  int waitMs = FirstPrinterWaitMs;
  bool waited = false;
  while (!step()) {
    WaitMs(waitMs);
    waitMs = std::min(waitMs * 2, LongestPrinterWaitMs);
    waited = true;
  }
  if (waited) DiscardTypedKeys();
}

PrinterSink& PrinterOut() {
  ConsoleState& c = Console();
  if (!c.PrinterOut) Fail("Device fault", "Printer");
  return *c.PrinterOut;
}

// The characters of the current line go to the printer as text: a control
// byte among them is a character like any other.
void PassPrinterText() {
  ConsoleState& c = Console();
  if (c.PrinterPending.empty()) return;
  std::string text;
  text.swap(c.PrinterPending);
  PrinterOut().Write(text);
}

// Lets the printer take what it holds; a printer that takes nothing for a
// while holds the program here, with keys and signals still taken.
void SendToPrinter() {
  WaitForPrinter([] { return PrinterOut().Send(); });
}

void PrinterLineEnd() {
  ConsoleState& c = Console();
  PassPrinterText();
  PrinterOut().LineEnd();
  c.PrinterColumn = 1;
  SendToPrinter();
}

void PutPrinterCharacter(char ch) {
  ConsoleState& c = Console();
  if (c.PrinterColumn > ScreenColumns) PrinterLineEnd();
  c.PrinterPending.push_back(ch);
  ++c.PrinterColumn;
}

int& ColumnOf(Target target) { return target == Target::Screen ? Console().Column : Console().PrinterColumn; }

void PutCharacter(Target target, char ch) {
  if (target == Target::Screen) PutScreenCharacter(ch);
  else PutPrinterCharacter(ch);
}

void DoLineEnd(Target target) {
  if (target == Target::Screen) ScreenLineEnd();
  else PrinterLineEnd();
}

void PrintItem(Target target, std::string_view text) {
  CheckEvents();
  int rest = ScreenColumns - ColumnOf(target) + 1;
  if (static_cast<int>(text.size()) > rest && ColumnOf(target) != 1) DoLineEnd(target);
  for (char ch : text) PutCharacter(target, ch);
}

void CheckColor(int value, int most, const char* location) {
  if (value < 0 || value > most) Fail("Illegal function call", location);
}

}  // namespace

void ScreenLineEnd() {
  ConsoleState& c = Console();
  if (c.Row == ScreenRows) {
    // Only reached by reports printed at the foot of the screen: the whole
    // screen moves up so that nothing is written over.
    ScrollRows(1, ScreenRows);
  } else if (c.Row == ScreenRows - 1) {
    ScrollRows(1, ScreenRows - 1);
  } else {
    ++c.Row;
  }
  c.Column = 1;
  if (c.ReportRows) BlankRow(c.Row);
}

void PrintScreenItem(std::string_view text) { PrintItem(Target::Screen, text); }

void SetTextScreen() {
  CheckEvents();
  Console().Cursor.Visible = false;
}

void SetColors(int foreground, int background) {
  CheckColor(foreground, 31, "SetColors");
  CheckColor(background, 15, "SetColors");
  Console().Foreground = foreground;
  Console().Background = background;
}

void SetForeground(int foreground) {
  CheckColor(foreground, 31, "SetColors");
  Console().Foreground = foreground;
}

void SetBackground(int background) {
  CheckColor(background, 15, "SetColors");
  Console().Background = background;
}

void ClearScreen() {
  CheckEvents();
  for (int row = 1; row <= ScreenRows; ++row) BlankRow(row);
  Console().Row = 1;
  Console().Column = 1;
}

void MoveCursor(int row, int column) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) Fail("Illegal function call", "MoveCursor");
  Console().Row = row;
  Console().Column = column;
}

void PrintText(Target target, std::string_view text, LineEnd lineEnd) {
  PrintItem(target, text);
  if (lineEnd) DoLineEnd(target);
}

void PrintNumber(Target target, std::int64_t value, LineEnd lineEnd) {
  PrintText(target, NumberText(value) + " ", lineEnd);
}

void PrintNumber(Target target, float value, LineEnd lineEnd) { PrintText(target, NumberText(value) + " ", lineEnd); }

void TabTo(Target target, int column) {
  CheckEvents();
  int wanted = (std::max(column, 1) - 1) % ScreenColumns + 1;
  if (ColumnOf(target) > wanted) DoLineEnd(target);
  while (ColumnOf(target) < wanted) PutCharacter(target, ' ');
}

void PrintFormFeed(LineEnd lineEnd) {
  CheckEvents();
  PassPrinterText();
  PrinterOut().FormFeed();
  if (lineEnd) PrinterLineEnd();
}

void FinishPrinting() {
  PassPrinterText();
  WaitForPrinter([] { return PrinterOut().Finish(); });
}

void WithdrawPrinting() {
  ConsoleState& c = Console();
  c.PrinterPending.clear();
  c.PrinterColumn = 1;
  if (c.PrinterOut) c.PrinterOut->Withdraw();
}

const ScreenGrid& ConsoleScreen() { return Console().Grid; }
int OutputRow() { return Console().Row; }
int OutputColumn() { return Console().Column; }
int CurrentForeground() { return Console().Foreground; }
int CurrentBackground() { return Console().Background; }
int PrinterColumn() { return Console().PrinterColumn; }

}  // namespace tarvek
