// The texts of the DX cluster page: its head row, its headings and one row
// a spot (UTC time, kHz, call, bearing, range, place, spotter, comment),
// each exactly 80 columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/geo/range_unit.h"
#include "screens/spots_page/spots_board.h"

namespace tarvek {

// Where a spot row's fields begin (columns from 1) and how wide they are.
namespace spot_columns {
inline constexpr int Time = 1;  // "1234Z"
inline constexpr int Frequency = 7;
inline constexpr int FrequencyWidth = 8;  // right-aligned: "432100.0"
inline constexpr int Call = 16;
inline constexpr int CallWidth = 10;
inline constexpr int Bearing = 27;  // right-aligned in 3
inline constexpr int Range = 31;    // right-aligned in 5
inline constexpr int Place = 37;
inline constexpr int PlaceWidth = 16;
inline constexpr int Spotter = 54;
inline constexpr int SpotterWidth = 9;
inline constexpr int Comment = 64;  // to column 80
}  // namespace spot_columns

// What the head row says.
struct SpotsHead {
  std::string Node;   // "dx.example.org:7300"
  std::string Call;   // the login call
  std::string State;  // "connected", "lost, retrying in 25 s"
  std::size_t Shown = 0;
  std::size_t Kept = 0;
  std::string Filter;  // as typed back, "" for none
  bool Tone = false;
};

// "dx.example.org:7300  W9XYZ  connected  12 of 140 spots  20m CW  tone",
// the node's name cut where the row would be too long.
std::string SpotsHeadText(const SpotsHead& head);

// The headings over the rows, in the unit's name for the range.
std::string SpotsHeadingsText(RangeUnit unit);

// One spot's row. A call without a country shows no bearing or range and
// says "no country" for its place. Only printable characters are shown.
std::string SpotRowText(const BoardSpot& spot, RangeUnit unit);

// A field as a row shows it: what PrintableText leaves of it (no control
// byte, no escape sequence), without its blanks at either end.
std::string ShownField(std::string_view text);

}  // namespace tarvek
