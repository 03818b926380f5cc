// Taking one typed item out of an input line: a text or a single-precision number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvek {

// The text item of a line: leading blanks and tabs skipped; a double-quoted
// item runs to the next quote (commas included), otherwise up to the first
// comma with trailing blanks removed. Nothing but blanks may follow the item:
// otherwise (a comma and a second item, text after the quotes) there is no item.
std::optional<std::string> ParseTextItem(std::string_view line);

enum class NumberStatus { Accepted, Redo, Overflow };

struct NumberItem {
  NumberStatus Status = NumberStatus::Redo;
  float Value = 0;
};

// The number item of a line: one decimal number (sign, digits, point,
// fraction, exponent E or D) between blanks; an empty line gives 0.
// A number beyond single precision is an overflow.
NumberItem ParseNumberItem(std::string_view line);

}  // namespace tarvek
