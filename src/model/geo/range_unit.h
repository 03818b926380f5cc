// The unit ranges are given in: statute miles, as the list has always given
// them, or kilometres; and a distance in whole kilometres.
#pragma once

#include <cmath>

namespace tarvek {

enum class RangeUnit { Miles, Kilometres };

// A statute mile, exactly.
inline constexpr double KilometresPerMile = 1.609344;

// A distance in statute miles (exactly, as BearingAndRange::Miles holds it)
// in whole kilometres, its fraction dropped as the whole miles drop theirs:
// the exact miles times 1.609344, not the whole miles times it.
inline int WholeKilometres(double miles) { return static_cast<int>(std::floor(miles * KilometresPerMile)); }

}  // namespace tarvek
