// Keyboard, waits and the presenting of the screen while the program waits.
#include <algorithm>

#include "runtime/console/console.h"
#include "runtime/console/console_errors.h"
#include "runtime/console/console_state.h"
#include "runtime/console/keys.h"

namespace tarvek {

namespace {

// Ceiling on the keys held at once; a flood beyond it is dropped.
constexpr std::size_t KeyBufferLimit = 1 << 16;
// How long ReadKey may sleep for a key that is not there yet.
constexpr int ReadKeySleepMs = 20;
// A wait with no end of its own: until a key or a signal comes.
constexpr int Forever = -1;

}  // namespace

void CheckEvents() {
  ConsoleState& c = Console();
  switch (c.Backend->TakeEvent()) {
    case ConsoleEvent::None: return;
    case ConsoleEvent::Break: c.Keys.clear(); throw BreakRequested{};
    case ConsoleEvent::Terminate: throw ProgramExit{128 + c.Backend->TerminateSignal(), false};
    case ConsoleEvent::Hangup: throw ProgramExit{129, true};
  }
}

void PumpInput(int timeoutMs) { PumpInputOrReady(timeoutMs, {}); }

bool PumpInputOrReady(int timeoutMs, WatchedDescriptor watched) {
  ConsoleState& c = Console();
  CheckEvents();
  if (c.Picture) {
    c.Backend->PresentPicture(*c.Picture);
  } else {
    c.Backend->Present(c.Grid, c.Cursor);
  }
  std::vector<std::string> keys;
  bool readable = c.Backend->ReadKeysOrReady(timeoutMs, watched, keys);
  for (std::string& key : keys) {
    if (key == KeyBreak) {
      c.Keys.clear();
      throw BreakRequested{};
    }
    if (c.Keys.size() < KeyBufferLimit) c.Keys.push_back(std::move(key));
  }
  CheckEvents();
  return readable;
}

void WaitMs(int ms) {
  ConsoleState& c = Console();
  std::int64_t end = c.Backend->NowMs() + ms;
  for (std::int64_t now = c.Backend->NowMs(); now < end; now = c.Backend->NowMs()) {
    PumpInput(static_cast<int>(end - now));
  }
}

std::string ReadKey() {
  ConsoleState& c = Console();
  if (c.Keys.empty() || !c.Backend->ScreenVisible()) PumpInput(c.Keys.empty() ? ReadKeySleepMs : 0);
  // While the terminal is too small to show the screen, keys wait unseen.
  if (c.Keys.empty() || !c.Backend->ScreenVisible()) return "";
  std::string key = std::move(c.Keys.front());
  c.Keys.pop_front();
  return key;
}

// Sleeps until a key comes that can be seen: the backend wakes the wait for
// typed bytes and for signals (a resize among them) only.
std::string WaitForKey() {
  ConsoleState& c = Console();
  while (c.Keys.empty() || !c.Backend->ScreenVisible()) PumpInput(Forever);
  std::string key = std::move(c.Keys.front());
  c.Keys.pop_front();
  return key;
}

bool KeyWaiting() {
  ConsoleState& c = Console();
  if (c.Keys.empty()) PumpInput(0);
  return !c.Keys.empty() && c.Backend->ScreenVisible();
}

void PauseForKey(int seconds) {
  ConsoleState& c = Console();
  std::int64_t end = c.Backend->NowMs() + static_cast<std::int64_t>(seconds) * 1000;
  while (c.Keys.empty() || !c.Backend->ScreenVisible()) {
    std::int64_t now = c.Backend->NowMs();
    if (seconds > 0 && now >= end) return;
    PumpInput(seconds > 0 ? static_cast<int>(end - now) : Forever);
  }
}

std::string WaitForKeyMs(int milliseconds) {
  ConsoleState& c = Console();
  std::int64_t end = c.Backend->NowMs() + std::max(milliseconds, 0);
  while (c.Keys.empty() || !c.Backend->ScreenVisible()) {
    std::int64_t now = c.Backend->NowMs();
    if (now >= end) {
      // Input that came with the deadline still counts.
      if (c.Keys.empty()) PumpInput(0);
      if (c.Keys.empty() || !c.Backend->ScreenVisible()) return "";
      break;
    }
    PumpInput(static_cast<int>(end - now));
  }
  std::string key = std::move(c.Keys.front());
  c.Keys.pop_front();
  return key;
}

void AnimationFrame() {
  ConsoleState& c = Console();
  CheckEvents();
  c.Backend->Present(c.Grid, c.Cursor);
  int pace = c.Backend->AnimationPaceMs();
  if (pace > 0) WaitMs(pace);
}

TerminalSize TerminalCells() { return Console().Backend->Size(); }

void ShowPicture(CellPicture picture) {
  ConsoleState& c = Console();
  CheckEvents();
  c.Picture = std::move(picture);
  c.Backend->PresentPicture(*c.Picture);
}

void EndPicture() {
  ConsoleState& c = Console();
  c.Picture.reset();
  c.Backend->Present(c.Grid, c.Cursor);
}

void DiscardTypedKeys() {
  ConsoleState& c = Console();
  c.Keys.clear();
  c.Backend->DiscardInput();
}

std::string WaitForKeyOrResize(int milliseconds, bool& resized) {
  ConsoleState& c = Console();
  resized = false;
  std::int64_t end = c.Backend->NowMs() + std::max(milliseconds, 0);
  while (c.Keys.empty() || !c.Backend->ScreenVisible()) {
    if (c.Backend->TakeResize()) {
      resized = true;
      return "";
    }
    std::int64_t now = c.Backend->NowMs();
    if (milliseconds >= 0 && now >= end) return "";
    PumpInput(milliseconds >= 0 ? static_cast<int>(end - now) : Forever);
  }
  std::string key = std::move(c.Keys.front());
  c.Keys.pop_front();
  return key;
}

Wake WaitForKeyOrNetwork(WatchedDescriptor watched, int milliseconds) {
  ConsoleState& c = Console();
  std::int64_t end = c.Backend->NowMs() + std::max(milliseconds, 0);
  while (c.Keys.empty() || !c.Backend->ScreenVisible()) {
    if (c.Backend->TakeResize()) return {WakeCause::Resize, ""};
    std::int64_t now = c.Backend->NowMs();
    if (milliseconds >= 0 && now >= end) return {WakeCause::Deadline, ""};
    if (PumpInputOrReady(milliseconds >= 0 ? static_cast<int>(end - now) : Forever, watched)) {
      return {WakeCause::Network, ""};
    }
  }
  std::string key = std::move(c.Keys.front());
  c.Keys.pop_front();
  return {WakeCause::Key, std::move(key)};
}

}  // namespace tarvek
