// Plain text as every room trims and compares it: the blanks at its ends
// taken off, the letters a to z made capitals.
#pragma once

#include <string>
#include <string_view>

namespace tarvek {

// The text without the blanks (or the other characters given, " \t" for a
// line of a file) at either end.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " ");

// The text with its trailing blanks removed.
std::string TrimTrailingBlanks(std::string_view text);

// The text with the letters a to z made capitals; every other byte kept.
std::string UpperCaseLetters(std::string_view text);

}  // namespace tarvek
