// The number text form in which every number reaches the user.
#pragma once

#include <cstdint>
#include <string>

namespace tarvek {

// A blank or "-", then the digits: 7 gives " 7", -12 gives "-12".
std::string NumberText(std::int64_t value);
inline std::string NumberText(int value) { return NumberText(std::int64_t{value}); }

// Single precision, rounded to 7 significant digits (halves away from zero),
// trailing zeros dropped; fixed notation where it stays within 7 digits,
// otherwise d.ddddddE+xx. 41.93 gives " 41.93", 0.5 gives " .5".
std::string NumberText(float value);

// Narrows a double to single precision the way a single-precision variable
// takes it, without undefined behaviour outside the single range.
float ToSingle(double value);

}  // namespace tarvek
