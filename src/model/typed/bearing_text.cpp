#include "model/typed/bearing_text.h"

#include <optional>

namespace tarvek {

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A bearing of digits, 0 to 359; leading zeros are taken (0090 is 90).
std::optional<int> ReadBearing(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  if (digits.size() > 3) return std::nullopt;
  int value = 0;
  for (char ch : digits) {
    if (!IsDigit(ch)) return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  if (value > 359) return std::nullopt;
  return value;
}

// Digits written with what no prefix or callsign holds (blanks, a sign, a
// point, a slash between digits only, L after a hyphen: "250 - 290", "+90",
// "270.", "90/120", "250-L290") are meant as a bearing, though none.
bool IsMiswrittenBearing(std::string_view body) {
  bool digit = false;
  char before = '\0';
  for (char ch : body) {
    if (IsDigit(ch)) {
      digit = true;
    } else if (ch == 'L' || ch == 'l') {
      if (before != '-' && before != ' ') return false;
    } else if (ch != '-' && ch != ' ' && ch != '+' && ch != '.' && ch != '/') {
      return false;
    }
    before = ch;
  }
  return digit;
}

}  // namespace

BearingText ReadBearingText(std::string_view typed) {
  bool longPath = false;
  std::string_view body = typed;
  if (!body.empty() && (body[0] == 'L' || body[0] == 'l')) {
    longPath = true;
    body.remove_prefix(1);
  }
  // Only digits and hyphens can be a bearing; a letter makes a prefix or a
  // callsign, as L alone is one.
  if (body.empty()) return {};
  for (char ch : body) {
    if (!IsDigit(ch) && ch != '-')
      return {IsMiswrittenBearing(body) ? BearingTextKind::Refused : BearingTextKind::NoBearing, {}};
  }
  std::size_t hyphen = body.find('-');
  if (hyphen == std::string_view::npos) {
    // One digit begins a prefix (4X, and L2 with the L).
    if (body.size() == 1) return {};
    std::optional<int> bearing = ReadBearing(body);
    if (!bearing) return {BearingTextKind::Refused, {}};
    return {BearingTextKind::Sector, SectorAround(*bearing, longPath)};
  }
  std::optional<int> first = ReadBearing(body.substr(0, hyphen));
  std::optional<int> last = ReadBearing(body.substr(hyphen + 1));
  if (!first || !last) return {BearingTextKind::Refused, {}};
  return {BearingTextKind::Sector, {*first, *last, longPath}};
}

std::string SectorHeading(const BearingSector& sector) {
  return std::string(sector.LongPath ? "Long path bearings " : "Bearings ") + std::to_string(sector.First) + " to " +
         std::to_string(sector.Last) + " degrees";
}

}  // namespace tarvek
