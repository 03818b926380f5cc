// Polling a rotator session as a page would, between short sleeps, for the
// tests: until a condition holds or a generous limit has passed.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "system/rotator/rotator_session.h"

namespace tarvek {

struct Polled {
  RotatorReport Report;
  bool Reached = false;                  // the condition held before the limit
  std::chrono::milliseconds Took{0};     // from the first poll to the last
  std::chrono::milliseconds Longest{0};  // the longest a single Poll took
};

inline Polled PollUntil(RotatorSession& session, const std::function<bool(const RotatorReport&)>& done,
                        std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  Polled polled;
  auto began = Clock::now();
  while (true) {
    auto before = Clock::now();
    polled.Report = session.Poll();
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before);
    if (took > polled.Longest) polled.Longest = took;
    polled.Reached = done(polled.Report);
    polled.Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
    if (polled.Reached || polled.Took > limit) return polled;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

inline bool Settled(const RotatorReport& report) { return report.Step != RotatorStep::Turning; }
inline bool SentOrFailed(const RotatorReport& report) { return report.Sent || report.Step == RotatorStep::Fault; }

}  // namespace tarvek
