// What hamlib knows of a rotator model before anything is opened: whether it
// has the model, and the kind of port it is reached through; and keeping
// hamlib's own debug output off the terminal.
#pragma once

namespace tarvek {

enum class RotatorPort { None, Serial, Network, Other };

struct RotatorModel {
  bool Known = false;  // hamlib has the model
  RotatorPort Port = RotatorPort::None;
};

// Looks the model up in hamlib's list; loads the backend that holds it. No
// I/O. Quiets hamlib first: every use of hamlib begins here (the check of
// ROTATOR.CFG, and opening the rotator).
RotatorModel FindRotatorModel(int model);

// Turns hamlib's debug output off and sends whatever it still says to a sink
// that drops it, so nothing of hamlib's reaches the screen. Setting it again
// does no harm.
void QuietHamlib();

}  // namespace tarvek
