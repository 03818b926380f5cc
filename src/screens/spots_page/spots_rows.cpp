#include "screens/spots_page/spots_rows.h"

#include <algorithm>
#include <cstdio>

#include "model/spots/spot_line.h"

namespace tarvek {

namespace {

constexpr std::size_t RowWidth = 80;

// text into row from column (from 1), cut to width.
void PutAt(std::string& row, int column, std::string_view text, std::size_t width) {
  std::size_t at = static_cast<std::size_t>(column - 1);
  if (at >= row.size()) return;
  std::size_t length = std::min({text.size(), width, row.size() - at});
  row.replace(at, length, text.substr(0, length));
}

// text ending at column last (from 1), cut from the left where too wide.
void PutRightAligned(std::string& row, int last, std::string_view text, std::size_t width) {
  if (text.size() > width) text = text.substr(text.size() - width);
  PutAt(row, last - static_cast<int>(text.size()) + 1, text, text.size());
}

}  // namespace

std::string ShownField(std::string_view text) {
  std::string out = SpotTextToPc(PrintableText(text));
  std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

std::string ShownFrequency(std::int64_t tenths) {
  std::string kHz = FrequencyText(tenths);
  const std::size_t width = spot_columns::FrequencyWidth;
  if (kHz.size() <= width) return kHz;
  // In MHz, rounded to the decimals that fit beside the mark.
  for (int decimals = 3; decimals >= 0; --decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*fM", decimals, static_cast<double>(tenths) / 10000.0);
    if (std::string_view(text).size() <= width) return text;
  }
  // Beyond 99,999,999 MHz: wider than the column, said whole all the same.
  return std::to_string(tenths / 10000) + "M";
}

std::string ShownPlace(std::string_view pcText) {
  std::string out;
  for (char c : pcText) {
    auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

namespace {

// The node's name is cut no shorter than this while anything else can give way.
constexpr std::size_t ShortestNode = 12;

// text cut to width, its end "..." where it was cut.
std::string CutWithDots(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  if (width <= 3) return text.substr(0, width);
  return text.substr(0, width - 3) + "...";
}

// The head row with the node's name cut to what room the rest leaves it
// (no shorter than ShortestNode); false where even that is too long.
bool FitHead(const std::string& node, const std::string& rest, std::string& row) {
  std::size_t shortest = std::min(node.size(), ShortestNode);
  if (shortest + rest.size() > RowWidth) return false;
  row = CutWithDots(node, RowWidth - rest.size()) + rest;
  return true;
}

}  // namespace

SpotsHeadRows LayOutSpotsHead(const SpotsHead& head) {
  std::string count = head.Filter.empty() ? std::to_string(head.Kept) + (head.Kept == 1 ? " spot" : " spots")
                                          : std::to_string(head.Shown) + " of " + std::to_string(head.Kept) + " spots";
  std::string filter = head.Filter.empty() ? "  no filter" : "  filter " + ShownField(head.Filter);
  std::string node = ShownField(head.Node);
  auto rest = [&](const std::string& state, bool toneWord) {
    std::string text = "  " + ShownField(head.Call) + "  " + ShownField(state) + "  " + count + filter;
    if (head.Tone) text += toneWord ? std::string("  tone") : std::string("  ") + ToneMark;
    return text;
  };
  SpotsHeadRows rows;
  bool fits = FitHead(node, rest(head.State, true), rows.Head) || FitHead(node, rest(head.State, false), rows.Head);
  if (!fits && !head.ShortState.empty()) {
    fits = FitHead(node, rest(head.ShortState, false), rows.Head);
    rows.Detail = CutWithDots(ShownField(head.Detail), RowWidth);
    if (!fits) {
      // A filter too long for what is left: cut, the state whole.
      std::string front = CutWithDots(node, ShortestNode) + rest(head.ShortState, false);
      rows.Head = CutWithDots(front, RowWidth);
    }
  } else if (!fits) {
    rows.Head = CutWithDots(CutWithDots(node, ShortestNode) + rest(head.State, false), RowWidth);
  }
  rows.Head.resize(RowWidth, ' ');
  return rows;
}

std::string SpotsHeadText(const SpotsHead& head) { return LayOutSpotsHead(head).Head; }

std::string SpotsHeadingsText(RangeUnit unit) {
  namespace c = spot_columns;
  std::string row(RowWidth, ' ');
  PutAt(row, c::Time, "UTC", 3);
  PutRightAligned(row, c::Frequency + c::FrequencyWidth - 1, "kHz", 3);
  PutAt(row, c::Call, "Call", 4);
  PutAt(row, c::Bearing, "Brg", 3);
  PutRightAligned(row, c::Range + 4, unit == RangeUnit::Kilometres ? "km" : "mi", 2);
  PutAt(row, c::Place, "Place", 5);
  PutAt(row, c::Spotter, "Spotter", 7);
  PutAt(row, c::Comment, "Comment", 7);
  return row;
}

std::string SpotRowText(const BoardSpot& spot, RangeUnit unit) {
  namespace c = spot_columns;
  std::string row(RowWidth, ' ');
  PutAt(row, c::Time, SpotTimeText(spot.Line.TimeUtc), 5);
  std::string frequency = ShownFrequency(spot.Line.FrequencyTenths);
  PutRightAligned(row, c::Frequency + c::FrequencyWidth - 1, frequency, frequency.size());
  PutAt(row, c::Call, ShownField(spot.Line.Call), c::CallWidth);
  if (spot.Answer.HasCountry) {
    PutRightAligned(row, c::Bearing + 2, std::to_string(spot.Answer.Paths.ShortBearing), 3);
    int range = unit == RangeUnit::Kilometres ? spot.Answer.Paths.ShortKilometres : spot.Answer.Paths.ShortMiles;
    PutRightAligned(row, c::Range + 4, std::to_string(range), 5);
    PutAt(row, c::Place, ShownPlace(spot.Answer.Place), c::PlaceWidth);
  } else {
    PutAt(row, c::Place, "no country", c::PlaceWidth);
  }
  PutAt(row, c::Spotter, ShownField(spot.Line.Spotter), c::SpotterWidth);
  PutAt(row, c::Comment, ShownField(spot.Line.Comment), RowWidth - c::Comment + 1);
  return row;
}

}  // namespace tarvek
