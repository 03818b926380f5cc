/*
 * Fits text into fixed-width, blank-padded fields and takes it out again. No terminator or length
 * is stored, so the width must come from the caller.
 */
#include "model/records/record_fields.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarvek {

std::string FitField(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, std::min(text.size(), width)));
  field.resize(width, ' ');
  return field;
}

void PutTextField(std::span<std::uint8_t> field, std::string_view text) {
  std::size_t count = std::min(text.size(), field.size());
  std::memcpy(field.data(), text.data(), count);
  // In a field of 5, "K1" gets three blanks and "ABCDEFG" is stored as "ABCDE".
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(count), field.end(), std::uint8_t{' '});
}

std::string GetTextField(std::span<const std::uint8_t> field) {
  return std::string(reinterpret_cast<const char*>(field.data()), field.size());
}

}  // namespace tarvek
