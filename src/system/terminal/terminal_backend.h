// The console on a real terminal: raw keyboard, the grid drawn with UTF-8
// glyphs and PC colours, signals turned into console events, and the terminal
// given back in good order on every way out.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/console/console_backend.h"
#include "system/terminal/terminal_renderer.h"

namespace tarvek {

// The colour mode a terminal asks for through its environment: NO_COLOR or a
// terminal without colours is monochrome; COLORTERM truecolor or 24bit takes
// the exact palette.
ColorMode DetectColorMode(const char* noColor, const char* term, const char* colorTerm);

// False for a terminal type that cannot move its cursor to a row and column
// (TERM=dumb, a printing terminal): the screens cannot be drawn there. An
// unset or unknown type is taken to be one that can, as nearly all can.
bool TerminalAddressesCursor(const char* term);

// Milliseconds between two frames of a window's opening animation.
inline constexpr int TerminalAnimationPaceMs = 12;

class TerminalBackend : public ConsoleBackend {
 public:
  // Takes over the terminal on standard input and output (both must be
  // terminals); std::system_error when the terminal or the system refuses
  // (its settings, raw mode, the signal handlers), with nothing changed.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const ScreenGrid& screen, const CursorState& cursor) override;
  TerminalSize Size() override;
  void PresentPicture(const CellPicture& picture) override;
  bool TakeResize() override;
  void ReadKeys(int timeoutMs, std::vector<std::string>& keys) override;
  bool ReadKeysOrReady(int timeoutMs, WatchedDescriptor watched, std::vector<std::string>& keys) override;
  void DiscardInput() override;
  ConsoleEvent TakeEvent() override;
  int TerminateSignal() override;
  std::int64_t NowMs() override;
  bool ScreenVisible() override;
  bool IsMonochrome() override;
  int AnimationPaceMs() override { return TerminalAnimationPaceMs; }
  int ExecProgram(const std::string& path) override;
  void Finish(bool silent) override;

  // True when standard input and output are both terminals.
  static bool Available();

 private:
  // Gives up the process-wide parts: handlers, kept settings, the pipe.
  void Release();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvek
