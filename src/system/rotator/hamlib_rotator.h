// One rotator driven through hamlib's C API: opened, sent to an azimuth and
// asked where it stands. Each call waits at most about hamlib's answer
// timeout set here; every fault comes back as a one-line message. The calls
// block: RotatorSession runs them away from the screen's thread.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "system/rotator/rotator_config.h"

struct s_rot;  // hamlib's ROT

namespace tarvek {

struct RotatorCloser {
  void operator()(::s_rot* rotator) const;  // closes the port if open, and frees the handle
};
using RotatorHandle = std::unique_ptr<::s_rot, RotatorCloser>;

// How long hamlib waits for one answer from the rotator, with no retries.
inline constexpr std::chrono::milliseconds RotatorAnswerTimeout{1500};

struct RotatorOpening {
  RotatorHandle Rotator;  // empty on a fault
  std::string Where;      // the device or host:port, as messages name it
  bool Network = false;   // reached through a rotctld on the network
  double MinAzimuth = 0;  // the rotator's azimuth range as hamlib holds it once open
  double MaxAzimuth = 0;
  std::string Fault;  // one line; empty when open
};

// Opens the rotator of config. A serial device is looked for on disk, and
// checked to be one, before hamlib is asked (hamlib tries a missing one again
// for two seconds); a rotctld's host is looked up first, and where hamlib
// fails to talk to what listens there, it is asked whether it is a rotctld at
// all. A connect to a host that is gone waits as long as the system lets it:
// the session gives such a call up without waiting for it.
RotatorOpening OpenRotator(const RotatorConfig& config);

// What a fault leaves of the link to the rotator.
enum class RotatorLink {
  Kept,    // still usable: the rotator only refused
  Broken,  // out of step (an answer that came late or garbled): open it afresh before the next use
  Lost,    // the device or connection went away: opening it afresh at once may find it back
};

struct RotatorAnswer {
  bool Ok = false;
  double Azimuth = 0;  // ReadRotatorPosition: where the rotator stands, in its own terms
  RotatorLink Link = RotatorLink::Kept;
  std::string Fault;  // one line; empty when Ok
};

// Sends the rotator to azimuth (bearing in its own terms), elevation 0.
RotatorAnswer SendRotatorTo(::s_rot* rotator, const std::string& where, int bearing, double azimuth);

// Asks the rotator where it stands.
RotatorAnswer ReadRotatorPosition(::s_rot* rotator, const std::string& where);

}  // namespace tarvek
