// trvbeam --turn: the rotator of ROTATOR.CFG turned to one bearing, waited
// for until it stands there, stops short of it, or reports a fault.
#pragma once

#include <chrono>
#include <string>

#include "system/rotator/rotator_config.h"

namespace tarvek {

struct TurnResult {
  bool Arrived = false;
  std::string Line;  // where it stands ("Rotator: sent 262 degrees, stands at 262"), or the fault
};

// How long a rotator that has taken the bearing may stand still short of it
// before the turn counts as stopped.
inline constexpr std::chrono::seconds RotatorStallLimit{10};

// Turns the rotator of setup (which is Ready) to bearing (0 to 359) and
// waits, asking where it stands every few hundred milliseconds.
TurnResult TurnRotatorAndWait(const RotatorConfig& config, int bearing);

}  // namespace tarvek
