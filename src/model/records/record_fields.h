// Fixed-width record fields: blank-padded texts and little-endian doubles.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "model/typed/plain_text.h"  // TrimTrailingBlanks, for the fields' texts

namespace tarvek {

// Left-aligns text in a field of the given width: cut to the width, padded with blanks.
std::string FitField(std::string_view text, std::size_t width);

// Copies text into a field of bytes, cut or blank-padded to the field's size.
void PutTextField(std::span<std::uint8_t> field, std::string_view text);

// Takes a text field out of a record, every byte kept (trailing blanks included).
std::string GetTextField(std::span<const std::uint8_t> field);

// Stores a double as IEEE 754, least significant byte first.
inline void PutDoubleField(std::span<std::uint8_t, 8> field, double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
  std::memcpy(field.data(), &bits, 8);
}

// Reads an IEEE 754 double stored least significant byte first.
inline double GetDoubleField(std::span<const std::uint8_t, 8> field) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, field.data(), 8);
  if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
  return std::bit_cast<double>(bits);
}

}  // namespace tarvek
