// A console backend for tests: typed bytes and signals from a script, a clock
// that jumps instead of sleeping, and every distinct frame kept on request.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/console/console_backend.h"
#include "system/terminal/key_decoder.h"

namespace tarvek {

// The program waited for input that the script does not have.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waits for a key the test script does not give") {}
};

class ScriptedBackend : public ConsoleBackend {
 public:
  struct Step {
    std::string Bytes;
    ConsoleEvent Event = ConsoleEvent::None;
    int DelayMs = 0;
    // What the world outside does at this point of the script, after the
    // delay (a test's server writes to its socket or closes it): a wait
    // that watches a descriptor then ends when it has become ready.
    std::function<void()> Action{};
  };

  void Present(const ScreenGrid& screen, const CursorState& cursor) override;
  // A negative timeout waits until the script gives something. The bytes
  // are decoded as the terminal decodes them.
  void ReadKeys(int timeoutMs, std::vector<std::string>& keys) override;
  // A descriptor that is ready ends the wait at once, with no time passing;
  // else the script runs as ReadKeys runs it, and the wait ends after an
  // Action step when the action has made the descriptor ready.
  bool ReadKeysOrReady(int timeoutMs, WatchedDescriptor watched, std::vector<std::string>& keys) override;
  void DiscardInput() override {
    ++Discards;
    decoder_.Reset();
  }
  ConsoleEvent TakeEvent() override;
  std::int64_t NowMs() override { return Now; }
  bool ScreenVisible() override { return Visible; }
  bool IsMonochrome() override { return Monochrome; }
  int AnimationPaceMs() override { return PaceMs; }
  int ExecProgram(const std::string& path) override;
  void Finish(bool silent) override {
    Finished = true;
    FinishedSilently = silent;
  }

  // A signal that arrives now, while the program is busy: it comes before
  // everything left in the script.
  void Arrive(ConsoleEvent event);

  std::deque<Step> Script;
  std::int64_t Now = 0;
  std::int64_t IdleLimitMs = 10 * 60 * 1000;  // waiting longer than this with no script left fails the test
  bool Monochrome = false;
  bool Visible = true;
  int PaceMs = 0;
  int ExecError = 0;  // errno for ExecProgram to fail with; 0 lets it "succeed"

  bool KeepFrames = false;
  std::vector<ScreenGrid> Frames;  // each presented grid that differs from the one before
  int Presents = 0;
  int Reads = 0;  // each time the program waited for input
  CursorState LastCursor;
  int Discards = 0;
  std::vector<std::string> ExecutedPrograms;
  bool Finished = false;
  bool FinishedSilently = false;

 private:
  // Reads one step of the script: its bytes, or "" after a wait.
  std::string ReadBytes(int timeoutMs);

  KeyDecoder decoder_;
  bool actionRan_ = false;
  std::int64_t idleSince_ = 0;
};

}  // namespace tarvek
