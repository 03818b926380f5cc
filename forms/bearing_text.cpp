#include "forms/bearing_text.h"

#include <optional>

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A bearing of one to three digits, 0 to 359.
std::optional<int> ReadBearing(std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int value = 0;
  for (char ch : digits) {
    if (!IsDigit(ch)) return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  if (value > 359) return std::nullopt;
  return value;
}

}  // namespace

BearingText ReadBearingText(std::string_view typed) {
  bool longPath = false;
  std::string_view body = typed;
  if (!body.empty() && (body[0] == 'L' || body[0] == 'l')) {
    longPath = true;
    body.remove_prefix(1);
  }
  // Only digits and hyphens can be a bearing; anything else is a prefix or
  // a callsign, as is L alone.
  if (body.empty()) return {};
  for (char ch : body) {
    if (!IsDigit(ch) && ch != '-') return {};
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
