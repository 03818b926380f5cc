// The IBM PC character set (code page 437): its glyphs as Unicode, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvek {

// The Unicode code point drawn for a PC character; control bytes 1-31 and 127
// get their PC glyphs (smileys, arrows, ...), byte 0 is a blank.
char32_t PcGlyph(std::uint8_t pcCharacter);

// The UTF-8 bytes of a PC character's glyph.
std::string_view PcGlyphUtf8(std::uint8_t pcCharacter);

// The PC character for a Unicode code point, or '?' where the set has none.
std::uint8_t PcCharacterFor(char32_t codePoint);

// Turns PC-character text into UTF-8; control bytes are kept as they are
// when keepControls is true (for printer output: line ends, form feeds).
std::string PcTextToUtf8(std::string_view pcText, bool keepControls);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace tarvek
