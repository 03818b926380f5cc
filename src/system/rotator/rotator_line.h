// The rotator's line on a page: what R and L offer before a turn, and what
// the rotator reports after one.
#pragma once

#include <optional>
#include <string>

#include "system/rotator/rotator_session.h"

namespace tarvek {

// "R turns the rotator to 273 degrees", with ", L to the long path, 93"
// where the long path is shown.
std::string RotatorOfferLine(int shortPathBearing, std::optional<int> longPathBearing);

// What the report says, in one line of at most RotatorMessageWidth
// characters: "Rotator: opening /dev/ttyUSB0 for 273 degrees" while the
// rotator is opened, "Rotator: sending 273 degrees", "Rotator: sent 273
// degrees, now at 112", "Rotator: sent 273 degrees, stands at 273", or the
// fault; "" while nothing was asked.
std::string RotatorReportLine(const RotatorReport& report);

}  // namespace tarvek
