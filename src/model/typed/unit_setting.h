// The unit of the ranges as the programs are told it: the options --km and
// --miles, and TARVEK_UNITS in the environment where no option chose it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/geo/range_unit.h"
#include "model/typed/plain_text.h"

namespace tarvek {

// The unit named as TARVEK_UNITS and the programs' options name it: "km" or
// "miles"; nothing for any other text.
inline std::optional<RangeUnit> RangeUnitNamed(std::string_view name) {
  if (name == "km") return RangeUnit::Kilometres;
  if (name == "miles") return RangeUnit::Miles;
  return std::nullopt;
}

// The unit an argument chooses: --km or --miles; nothing for any other.
inline std::optional<RangeUnit> UnitOption(std::string_view argument) {
  if (argument == "--km") return RangeUnit::Kilometres;
  if (argument == "--miles") return RangeUnit::Miles;
  return std::nullopt;
}

// TARVEK_UNITS's value (null or empty when it is not set, which leaves unit
// as it is) into unit: "" when it names one, else the line that says what
// it takes. A program reads it only where no option chose the unit.
inline std::string ReadUnitsVariable(const char* value, RangeUnit& unit) {
  if (value == nullptr || *value == '\0') return "";
  std::optional<RangeUnit> named = RangeUnitNamed(value);
  if (!named) return "TARVEK_UNITS takes km or miles, not \"" + PrintableLine(value) + "\"";
  unit = *named;
  return "";
}

}  // namespace tarvek
