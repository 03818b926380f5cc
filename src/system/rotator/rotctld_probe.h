// Whether what listens at a rotctld's address is a rotctld at all: asked on a
// connection of its own for what a rotctld tells of itself, once talking to it
// through hamlib has failed.
#pragma once

#include <chrono>
#include <string>

namespace tarvek {

// How long the look waits for the first line of an answer.
inline constexpr std::chrono::milliseconds RotctldProbeWait{700};

// "Rotator: 127.0.0.1:4533 answers, but is no rotctld ("SSH-2.0-...")" when
// what listens at address (host:port as ROTATOR.CFG writes it) answers a
// rotctld's request with other text, or hangs up on it each time; "" when it
// answers as a rotctld does, says nothing within wait, or cannot be reached.
// Blocks for the host's lookup and about twice wait at most after it.
std::string NoRotctldFault(const std::string& address, std::chrono::milliseconds wait = RotctldProbeWait);

}  // namespace tarvek
