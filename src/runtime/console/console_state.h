// The console's own state, shared by its source files and nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/console/console_backend.h"
#include "runtime/console/console_events.h"
#include "runtime/console/printer.h"
#include "runtime/console/screen.h"
#include "runtime/console/speaker.h"

namespace tarvek {

inline constexpr int MaxFileNumber = 15;

struct RecordFile {
  int Descriptor = -1;
  std::string Name;
  int RecordLength = 0;
  std::int64_t CurrentRecord = 1;
  bool ReadOnly = false;
  // A window of the file read ahead, so that reading records in order costs
  // one system call per block rather than one per record.
  std::vector<std::uint8_t> Cache;
  std::int64_t CacheStart = 0;
};

struct ConsoleState {
  bool Started = false;
  std::string ProgramName;
  std::string ProgramDirectory;
  std::unique_ptr<ConsoleBackend> Backend;
  std::unique_ptr<Speaker> Sound;
  std::unique_ptr<PrinterSink> PrinterOut;

  ScreenGrid Grid;
  int Row = 1;
  int Column = 1;  // 81: wrap pending
  int Foreground = 7;
  int Background = 0;
  int PrinterColumn = 1;
  std::string PrinterPending;  // the text of the printer's current line
  CursorState Cursor;
  // A picture of the whole terminal shown at every wait instead of the grid
  // (the map), which stays as it was meanwhile.
  std::optional<CellPicture> Picture;
  // While a report is written: each row the output moves onto is blanked
  // first, so that the report never stands among what the screen held.
  bool ReportRows = false;

  std::deque<std::string> Keys;

  std::array<std::optional<RecordFile>, MaxFileNumber + 1> Files;
};

ConsoleState& Console();

// Shows the grid, then waits up to timeoutMs (negative: with no limit) for
// typed keys and buffers them; a signal ends the wait early.
void PumpInput(int timeoutMs);
// As PumpInput, and the wait ends too when the watched descriptor is ready: true then.
bool PumpInputOrReady(int timeoutMs, WatchedDescriptor watched);

// Waits ms milliseconds while keys are buffered and signals are noticed.
void WaitMs(int ms);

// Drops the printer job unprinted: the program ends in the middle of it.
void WithdrawPrinting();

// A line end on the screen (scrolling rows 1-24 from row 24).
void ScreenLineEnd();

// Prints one item on the screen with the wrapping rules.
void PrintScreenItem(std::string_view text);

}  // namespace tarvek
