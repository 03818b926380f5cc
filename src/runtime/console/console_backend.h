// What the console needs from the outside world: a place to show the screen,
// typed bytes, a clock, the display kind and starting another program.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/console/screen.h"

namespace tarvek {

// Signals that end the program, noticed between console operations.
enum class ConsoleEvent { None, Break, Terminate, Hangup };

// The size of what the screen is shown on, in rows and columns of cells.
struct TerminalSize {
  int Rows = ScreenRows;
  int Columns = ScreenColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// A descriptor a wait watches besides the keyboard (a socket, a pipe): for
// reading, and for writing too while a connection is being made. None when
// Descriptor is below 0.
struct WatchedDescriptor {
  int Descriptor = -1;
  bool Writing = false;
};

// True when the watched descriptor is ready (readable, writable when asked,
// or its peer closed or failed) within timeoutMs (0: now; negative: no
// limit); false when none is watched.
bool DescriptorReady(WatchedDescriptor watched, int timeoutMs);

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Shows the grid and the cursor (one frame).
  virtual void Present(const ScreenGrid& screen, const CursorState& cursor) = 0;

  // Waits at most timeoutMs (negative: until something comes) for typed
  // keys and appends them to keys as PC key values; returns early when an
  // event arrives. A sequence of bytes that is not complete yet waits here
  // for the rest until its own short deadline.
  virtual void ReadKeys(int timeoutMs, std::vector<std::string>& keys) = 0;

  // As ReadKeys, and the wait ends too when the watched descriptor is ready
  // (DescriptorReady); true when it is. A backend that cannot watch one
  // looks at it once and then waits for keys alone.
  virtual bool ReadKeysOrReady(int timeoutMs, WatchedDescriptor watched, std::vector<std::string>& keys);

  // The size of the terminal now (80x25 where that is all there is).
  virtual TerminalSize Size() { return {}; }

  // Shows a picture of the whole terminal, of the terminal's size, in place
  // of the grid (one frame); the grid is shown whole again at its next
  // Present. Where there is no more than the grid, nothing is shown.
  virtual void PresentPicture(const CellPicture&) {}

  // True once after the terminal's size has changed (taken by the call).
  virtual bool TakeResize() { return false; }

  // Drops what was typed but not yet read, a half-typed sequence among it.
  virtual void DiscardInput() = 0;

  // The oldest pending event, taken; None when there is none. A backend
  // raises ConsoleEventArrived (console_events.h) when an event arrives.
  virtual ConsoleEvent TakeEvent() = 0;

  // The signal behind the Terminate event taken last: SIGTERM, or another
  // signal whose default is to end a program (SIGUSR1, SIGALRM, a real-time
  // signal ...). The program ends by that signal once the terminal is back.
  virtual int TerminateSignal() { return SIGTERM; }

  // Milliseconds on a steady clock.
  virtual std::int64_t NowMs() = 0;

  // False while the screen cannot be shown whole (a terminal smaller than 80x25).
  virtual bool ScreenVisible() = 0;

  virtual bool IsMonochrome() = 0;

  // Milliseconds between two frames of an animation (0: no pacing).
  virtual int AnimationPaceMs() = 0;

  // Replaces the running program by the one at path; returns only on
  // failure, with the errno of the failure.
  virtual int ExecProgram(const std::string& path) = 0;

  // The program ends: the screen stays, the terminal is given back.
  // silent: the terminal is gone, nothing is to be written.
  virtual void Finish(bool silent) = 0;
};

}  // namespace tarvek
