// The texts of the DX cluster page: its head row, its headings and one row
// a spot (UTC time, kHz, call, bearing, range, place, spotter, comment),
// each exactly 80 columns.
#pragma once

#include <cstddef>
#include <cstdint>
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
  std::string State;  // "connected", "lost, retry at 04:31:05Z", the whole of it
  std::size_t Shown = 0;
  std::size_t Kept = 0;
  std::string Filter;  // as typed back, "" for none
  bool Tone = false;
  // Where State is too long for the row: what the head says instead
  // ("refused, retry at 04:31:05Z") and the rest said on a row of its own
  // (the problem in full). Empty: State is cut no further.
  std::string ShortState;
  std::string Detail;
};

// The head row, and the row of its own for the state's detail ("" when the
// head says the state whole).
struct SpotsHeadRows {
  std::string Head;
  std::string Detail;
};

// "dx.example.org:7300  W9XYZ  connected  12 of 140 spots  20m CW  tone".
// The state is always shown whole: where the row is too long, the node's
// name is cut first (with "..."), then the tone is said by a mark, then the
// short state is shown and the detail goes to its own row; a filter still
// too long is cut last, with "...".
SpotsHeadRows LayOutSpotsHead(const SpotsHead& head);
std::string SpotsHeadText(const SpotsHead& head);

// The tone's mark where the row has no room for the word: a note.
inline constexpr char ToneMark = '\x0E';

// The headings over the rows, in the unit's name for the range.
std::string SpotsHeadingsText(RangeUnit unit);

// One spot's row. A call without a country shows no bearing or range and
// says "no country" for its place. Only printable characters are shown.
std::string SpotRowText(const BoardSpot& spot, RangeUnit unit);

// A field as a row shows it: what PrintableText leaves of it (no control
// byte, no escape sequence) in PC characters, without its blanks at either
// end.
std::string ShownField(std::string_view text);

// A spot's frequency as its column shows it, at most FrequencyWidth wide:
// kHz to one decimal ("432100.0"), and from 1,000,000 kHz (the 23 cm band
// and up) in MHz marked "M", to as many decimals as fit ("1296.00M",
// "10368.0M"), never a digit cut away.
std::string ShownFrequency(std::int64_t tenths);

// The answer's place (PC text already, from the country and station files)
// as a row shows it: control bytes made blanks, trimmed.
std::string ShownPlace(std::string_view pcText);

}  // namespace tarvek
