// A console backend for measuring terminal traffic: every presented frame is
// drawn with the terminal renderer, as the terminal backend draws it, and its
// bytes are counted; keys come from a short script.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "runtime/console/console_backend.h"
#include "runtime/console/screen.h"
#include "system/terminal/key_decoder.h"
#include "system/terminal/terminal_renderer.h"

namespace tarvek {

// The program waits for a key after the script has run out.
struct ScriptEnd {};

// The screen at one wait for a key, and the bytes sent up to then.
struct KeyWait {
  std::size_t BytesSent = 0;
  ScreenGrid Screen;
};

class FrameBackend : public ConsoleBackend {
 public:
  // keys: the bytes of one key for each wait, as a terminal sends them.
  FrameBackend(ColorMode mode, std::deque<std::string> keys) : mode_(mode), keys_(std::move(keys)) {}

  void Present(const ScreenGrid& screen, const CursorState& cursor) override;
  void ReadKeys(int timeoutMs, std::vector<std::string>& keys) override;
  void DiscardInput() override {}
  ConsoleEvent TakeEvent() override { return ConsoleEvent::None; }
  std::int64_t NowMs() override { return 0; }
  bool ScreenVisible() override { return true; }
  bool IsMonochrome() override { return mode_ == ColorMode::Monochrome; }
  int AnimationPaceMs() override { return 0; }
  int ExecProgram(const std::string&) override { return 0; }
  void Finish(bool) override {}

  // One entry for each time the program asked for a key.
  std::vector<KeyWait> Waits;
  std::size_t BytesSent = 0;
  std::size_t Frames = 0;  // frames that sent any bytes

 private:
  ColorMode mode_;
  std::deque<std::string> keys_;  // the bytes of one key each
  KeyDecoder decoder_;
  RendererState renderer_;
  ScreenGrid shown_{};
};

// The UTF-8 bytes of a screen's visible glyphs: every cell whose character is
// not a blank (space, 0 or 255), each counted as its glyph's UTF-8 length.
std::size_t VisibleGlyphBytes(const ScreenGrid& screen);

}  // namespace tarvek
