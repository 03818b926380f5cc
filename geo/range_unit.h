// The unit ranges are given in: statute miles, as the list has always given
// them, or kilometres.
#pragma once

enum class RangeUnit { Miles, Kilometres };

// A statute mile, exactly.
inline constexpr double KilometresPerMile = 1.609344;
