#include "model/typed/plain_text.h"

#include <algorithm>
#include <limits>

namespace tarvek {

namespace {

// Whether the character is one that turns or breaks a terminal's line
// rather than showing: the marks and embeddings that set the direction of
// text (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and the
// line and paragraph separators (U+2028, U+2029).
bool IsLayoutControl(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// The length of the UTF-8 character that starts at text[at], 0 for a byte
// that starts none (or one cut short); show says whether it may be shown:
// no control (C0, DEL, C1, the layout controls above), no overlong form, no
// surrogate, nothing past U+10FFFF.
std::size_t CharacterLength(std::string_view text, std::size_t at, bool& show) {
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  show = first >= 0x20 && first < 0x7F;
  if (first < 0x80) return 1;
  std::size_t length = first >= 0xC0 && first < 0xE0   ? 2
                       : first >= 0xE0 && first < 0xF0 ? 3
                       : first >= 0xF0 && first < 0xF8 ? 4
                                                       : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  unsigned char second = byte(at + 1);
  show = !(first < 0xC2 || (first == 0xC2 && second < 0xA0) || (first == 0xE0 && second < 0xA0) ||
           (first == 0xED && second >= 0xA0) || (first == 0xF0 && second < 0x90) || (first == 0xF4 && second >= 0x90) ||
           first > 0xF4);
  if (show && length <= 3) {
    char32_t code = first & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(at + i) & 0x3F);
    if (IsLayoutControl(code)) show = false;
  }
  return length;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string TrimTrailingBlanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

std::string PrintableLine(std::string_view text, std::size_t width) {
  constexpr std::string_view Ellipsis = "...";
  std::string shown;
  std::size_t characters = 0;
  // Where the text stands cut: before the character that would leave no
  // room for the ellipsis.
  std::size_t cutAt = std::string::npos;
  for (std::size_t at = 0; at < text.size();) {
    if (characters == width) {
      shown.resize(cutAt == std::string::npos ? 0 : cutAt);
      return shown + std::string(Ellipsis.substr(0, width));
    }
    if (width >= Ellipsis.size() && characters == width - Ellipsis.size()) cutAt = shown.size();
    bool show = false;
    std::size_t length = std::max<std::size_t>(CharacterLength(text, at, show), 1);
    // What may not be shown is one '?' a character, or a byte.
    if (show) {
      shown.append(text.substr(at, length));
    } else {
      shown += '?';
    }
    at += length;
    ++characters;
  }
  return shown;
}

std::string MessageLine(std::string_view message) {
  return PrintableLine(message, std::numeric_limits<std::size_t>::max());
}

}  // namespace tarvek
