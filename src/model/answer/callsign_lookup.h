// The prefix lookup's answer when no stored prefix begins with the typed
// text: the text resolved as a callsign by the country file, as one row of
// the page (a stored row of that country where one fits the call, else the
// country file's own) and the line under it that says how.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "model/country/country_file.h"
#include "model/geo/great_circle.h"
#include "model/list_rows/beam_entry.h"
#include "model/list_rows/list_place.h"

namespace tarvek {

// The widths of the row's two texts: the matched entry fits before the place
// column (15) with a blank between, the entity name in the place field.
inline constexpr std::size_t CallsignRowPrefixWidth = 10;
inline constexpr std::size_t CallsignRowPlaceWidth = 45;

// The place (ListPlace): a stored row's prefix and place as stored, its
// position and its own bearing and range. Else the country file's: the
// matched prefix, or the exact call without its '=', cut to 10; the entity
// name, cut to 45; the country file's position (an exact call's own
// <lat/lon> where it has one) and the bearing and range to it.
struct CallsignAnswer : ListPlace {
  bool HasRow = false;  // an entity was found
  std::string Line;     // how it was resolved, or why not; at most 78 characters
  std::string Reason;   // for a call that found no row: the line's words after the call, whole
  // Once a country was found: the call, its country and what answered for
  // it ("QTH.DAT prefix W6", "QTH.DAT call area W6", "CTY.DAT prefix DJ"),
  // printable ASCII and uncut.
  std::string Call;
  std::string Country;
  std::string AnsweredBy;
  std::string Continent;  // the call's continent as the country file gives it: "EU", "OC"
};

// A country file as it was found and read, so that a run that answers many
// calls (trvbeam over a list, a cluster's spots) reads it once.
struct CountryFileReading {
  std::filesystem::path Path;  // where it was found; empty: none was
  CountryFileLoad Load;
};

// Reads the country file at path (an empty path: none was found); a file
// that cannot be read, or memory that runs out, is a Load that is not Ok.
CountryFileReading ReadCountryFileAt(const std::filesystem::path& path);

// Resolves typed text with a country file already read, as the overload
// below does with the file at its path.
CallsignAnswer AnswerCallsign(std::string_view typedText, const CountryFileReading& countryFile,
                              const ListStation& station, std::span<const BeamEntry> storedRows = {});

// Resolves typed text with the country file at countryFile (an empty path:
// none was found); text with a slash at either end or two together ("W6/")
// is no callsign. Of storedRows (rows of QTH.DAT in file order, as kept by
// MayAnswerCallsign), the one that ChooseStoredRow picks answers; else bearing
// and range are computed from the station to the country file's position. A file that cannot be read or holds no
// country entries gives a line that says so, never a failure.
CallsignAnswer AnswerCallsign(std::string_view typedText, const std::filesystem::path& countryFile,
                              const ListStation& station, std::span<const BeamEntry> storedRows = {});

// The same with the country file already read into table, so that a run
// that answers many calls reads it once.
CallsignAnswer AnswerCallsign(std::string_view typedText, const CountryTable& table, const ListStation& station,
                              std::span<const BeamEntry> storedRows = {});

// An answer that found an entity as a row of the list: its prefix, place
// and position with the figures the answer computed.
BeamEntry CallsignAnswerRow(const CallsignAnswer& answer);

}  // namespace tarvek
