// The station set-up dialogue of trvsetup: seven questions, a confirmation,
// record 1 of the station file, and the hand-over to trvmain.
#pragma once

namespace tarvek {

// Runs the dialogue; ends by starting trvmain (does not return).
void StationSetup();

}  // namespace tarvek
