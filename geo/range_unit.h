// The unit ranges are given in: statute miles, as the list has always given
// them, or kilometres; and a distance in whole kilometres.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

enum class RangeUnit { Miles, Kilometres };

// A statute mile, exactly.
inline constexpr double KilometresPerMile = 1.609344;

// A distance in statute miles (exactly, as BearingAndRange::Miles holds it)
// in whole kilometres, its fraction dropped as the whole miles drop theirs:
// the exact miles times 1.609344, not the whole miles times it.
inline int WholeKilometres(double miles) { return static_cast<int>(std::floor(miles * KilometresPerMile)); }

// The unit named as TARVEK_UNITS and the programs' options name it: "km" or
// "miles"; nothing for any other text.
inline std::optional<RangeUnit> RangeUnitNamed(std::string_view name) {
  if (name == "km") return RangeUnit::Kilometres;
  if (name == "miles") return RangeUnit::Miles;
  return std::nullopt;
}

// TARVEK_UNITS's value (null or empty when it is not set, which leaves unit
// as it is) into unit: "" when it names one, else the line that says what
// it takes. A program reads it only where no option chose the unit.
inline std::string ReadUnitsVariable(const char* value, RangeUnit& unit) {
  if (value == nullptr || *value == '\0') return "";
  std::optional<RangeUnit> named = RangeUnitNamed(value);
  if (!named) return "TARVEK_UNITS takes km or miles, not \"" + std::string(value) + "\"";
  unit = *named;
  return "";
}
