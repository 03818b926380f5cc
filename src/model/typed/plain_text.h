// Plain text as every room trims, compares and shows it: the blanks at its
// ends taken off, the letters a to z made capitals, what cannot be shown
// made '?', what the user gave quoted on one line.
#pragma once

#include <cstddef>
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

// The text as a line of the PC's screen may show it: every byte that is not
// printable ASCII (a control, DEL, any byte of UTF-8) becomes '?'.
std::string Printable(std::string_view text);

// How many characters of what the user gave a message quotes: an option's
// value or an argument, and a file's name.
inline constexpr std::size_t QuotedWidth = 60;
inline constexpr std::size_t QuotedPathWidth = 200;

// What the user gave (an argument, an option's value, a variable, a file's
// name) as a message on one line of a terminal quotes it: each control (C0,
// DEL, and C1 in UTF-8), each mark or embedding that turns the direction of
// text (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), the
// line and paragraph separators (U+2028, U+2029) and each byte that is no
// UTF-8 character becomes '?', every other character stays itself; a text of more than width
// characters is cut to width, the last three of them "...".
std::string PrintableLine(std::string_view text, std::size_t width = QuotedWidth);

// A whole message made one line that is safe to write to a terminal: as
// PrintableLine, never cut.
std::string MessageLine(std::string_view message);

}  // namespace tarvek
