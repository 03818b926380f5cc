// The start of trvmain: the station-file check with the hand-over to
// trvsetup, the title screen, the start tone, and the main menu.
#pragma once

#include "model/geo/range_unit.h"

namespace tarvek {

// Never returns: it ends in the main menu, or by handing over to trvsetup.
[[noreturn]] void StartupSequence(RangeUnit unit);

}  // namespace tarvek
