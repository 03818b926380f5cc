#include "screens/spots_page/spots_rows.h"

#include <algorithm>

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
  std::string out = PrintableText(text);
  std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

std::string SpotsHeadText(const SpotsHead& head) {
  std::string count = head.Filter.empty() ? std::to_string(head.Kept) + (head.Kept == 1 ? " spot" : " spots")
                                          : std::to_string(head.Shown) + " of " + std::to_string(head.Kept) + " spots";
  std::string rest = "  " + ShownField(head.Call) + "  " + ShownField(head.State) + "  " + count;
  rest += head.Filter.empty() ? "  no filter" : "  filter " + ShownField(head.Filter);
  if (head.Tone) rest += "  tone";
  std::string node = ShownField(head.Node);
  if (node.size() + rest.size() > RowWidth) {
    std::size_t room = rest.size() < RowWidth ? RowWidth - rest.size() : 0;
    node = node.substr(0, room);
  }
  std::string row = (node + rest).substr(0, RowWidth);
  row.resize(RowWidth, ' ');
  return row;
}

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
  PutRightAligned(row, c::Frequency + c::FrequencyWidth - 1, FrequencyText(spot.Line.FrequencyTenths),
                  c::FrequencyWidth);
  PutAt(row, c::Call, ShownField(spot.Line.Call), c::CallWidth);
  if (spot.Answer.HasCountry) {
    PutRightAligned(row, c::Bearing + 2, std::to_string(spot.Answer.Paths.ShortBearing), 3);
    int range = unit == RangeUnit::Kilometres ? spot.Answer.Paths.ShortKilometres : spot.Answer.Paths.ShortMiles;
    PutRightAligned(row, c::Range + 4, std::to_string(range), 5);
    PutAt(row, c::Place, ShownField(spot.Answer.Place), c::PlaceWidth);
  } else {
    PutAt(row, c::Place, "no country", c::PlaceWidth);
  }
  PutAt(row, c::Spotter, ShownField(spot.Line.Spotter), c::SpotterWidth);
  PutAt(row, c::Comment, ShownField(spot.Line.Comment), RowWidth - c::Comment + 1);
  return row;
}

}  // namespace tarvek
