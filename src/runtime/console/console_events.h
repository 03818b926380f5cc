// Signals noticed in the middle of long computations: the flag a backend
// raises when an event arrives, and the check between the steps.
#pragma once

#include <atomic>

namespace tarvek {

// Raised by the backend as soon as an event (a signal) arrives, from a
// signal handler too; lowered as the console takes the events.
inline std::atomic<bool> ConsoleEventArrived{false};
static_assert(std::atomic<bool>::is_always_lock_free, "raised from signal handlers");

// Takes pending signals: Ctrl+Break, termination, hang-up end the program here.
void CheckEvents();

// Between the steps of a long computation (a record of a run): ends the
// program as CheckEvents does when an event has arrived. One load of the
// flag otherwise, so it may be asked at every step.
inline void NoticeEvents() {
  if (ConsoleEventArrived.load(std::memory_order_relaxed)) [[unlikely]]
    CheckEvents();
}

}  // namespace tarvek
