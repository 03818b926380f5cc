/*
 * Plays a console from a script on a clock of its own, so that waits take no real time. Key reads
 * pass through ReadBytes, which consumes steps and moves Now forward, and the decoder turns the
 * bytes into keys by that same clock. Events stay at the front of the script until TakeEvent
 * collects them. A program that goes on reading after the script has run out is stopped by an
 * exception once IdleLimitMs is passed.
 */
#include "tests/support/scripted_backend.h"

#include "runtime/console/console_errors.h"
#include "runtime/console/console_events.h"

namespace tarvek {

void ScriptedBackend::Present(const ScreenGrid& screen, const CursorState& cursor) {
  ++Presents;
  LastCursor = cursor;
  // A frame equal to the last one kept is dropped, so Frames lists changes, while Presents counts
  // every call.
  if (KeepFrames && (Frames.empty() || !(Frames.back() == screen))) Frames.push_back(screen);
}

void ScriptedBackend::ReadKeys(int timeoutMs, std::vector<std::string>& keys) {
  // The decoder may shorten the wait so that an unfinished key sequence can run out in time;
  // Expire then settles it.
  std::string bytes = ReadBytes(decoder_.WaitLimit(timeoutMs, Now));
  decoder_.Feed(bytes, Now, keys);
  decoder_.Expire(Now, keys);
}

bool ScriptedBackend::ReadKeysOrReady(int timeoutMs, WatchedDescriptor watched, std::vector<std::string>& keys) {
  if (DescriptorReady(watched, 0)) return true;
  actionRan_ = false;
  ReadKeys(timeoutMs, keys);
  // What an action wrote on loopback is there at once; a moment is allowed.
  constexpr int SettleMs = 200;
  return actionRan_ && DescriptorReady(watched, SettleMs);
}

std::string ScriptedBackend::ReadBytes(int timeoutMs) {
  ++Reads;
  bool forever = timeoutMs < 0;
  // Steps with neither bytes nor an event are pauses or actions; the first other step ends the
  // loop.
  while (!Script.empty() && Script.front().Event == ConsoleEvent::None && Script.front().Bytes.empty()) {
    Step& step = Script.front();
    // A pause longer than the wait is used up in parts: 500 ms against a timeout of 200 moves the
    // clock by 200 and leaves 300 for the next read.
    if (!forever && step.DelayMs > timeoutMs) {
      step.DelayMs -= timeoutMs;
      Now += timeoutMs;
      return "";
    }
    Now += step.DelayMs;
    if (!forever) timeoutMs -= step.DelayMs;
    if (step.Action) {
      // The action is moved out and its step removed first, so it may change the script itself
      // without touching a step in use.
      std::function<void()> action = std::move(step.Action);
      Script.pop_front();
      action();
      actionRan_ = true;
      idleSince_ = 0;
      return "";
    }
    Script.pop_front();
  }
  if (Script.empty()) {
    // 0 means not idle; a start later than Now means the clock was set back, so the count begins
    // again.
    if (idleSince_ == 0 || idleSince_ > Now) idleSince_ = Now;
    // Waiting for ever with nothing left to come: the limit is reached at once.
    Now += forever ? IdleLimitMs + 1 : (timeoutMs > 0 ? timeoutMs : 1);
    if (Now - idleSince_ > IdleLimitMs) throw ScriptExhausted();
    return "";
  }
  idleSince_ = 0;
  if (Script.front().Event != ConsoleEvent::None) return "";  // taken by TakeEvent
  std::string bytes = std::move(Script.front().Bytes);
  Script.pop_front();
  Now += 1;
  return bytes;
}

void ScriptedBackend::Arrive(ConsoleEvent event) {
  // Put at the front, so the next TakeEvent gets it ahead of the remaining steps.
  Script.push_front({"", event, 0});
  ConsoleEventArrived = true;
}

ConsoleEvent ScriptedBackend::TakeEvent() {
  ConsoleEventArrived = false;
  if (Script.empty() || Script.front().Event == ConsoleEvent::None) return ConsoleEvent::None;
  ConsoleEvent event = Script.front().Event;
  Script.pop_front();
  return event;
}

int ScriptedBackend::ExecProgram(const std::string& path) {
  ExecutedPrograms.push_back(path);
  if (ExecError != 0) return ExecError;
  // A successful exec does not return to its caller, so success leaves by exception and only an
  // error comes back as a value.
  throw ProgramExit{0, false};
}

}  // namespace tarvek
