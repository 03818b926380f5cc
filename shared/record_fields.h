// Fixed-width record fields: blank-padded texts and little-endian doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Left-aligns text in a field of the given width: cut to the width, padded with blanks.
std::string FitField(std::string_view text, std::size_t width);

// Copies text into a field of bytes, cut or blank-padded to the field's size.
void PutTextField(std::span<std::uint8_t> field, std::string_view text);

// Takes a text field out of a record, every byte kept (trailing blanks included).
std::string GetTextField(std::span<const std::uint8_t> field);

// Stores a double as IEEE 754, least significant byte first.
void PutDoubleField(std::span<std::uint8_t, 8> field, double value);

// Reads an IEEE 754 double stored least significant byte first.
double GetDoubleField(std::span<const std::uint8_t, 8> field);

// The text with its trailing blanks removed.
std::string TrimTrailingBlanks(std::string_view text);
