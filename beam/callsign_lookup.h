// The prefix lookup's answer when no stored prefix begins with the typed
// text: the text resolved as a callsign by the country file, as one row of
// the page and the line under it that says how.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "beam_math.h"

// The widths of the row's two texts: the matched entry fits before the place
// column (15) with a blank between, the entity name in the place field.
inline constexpr std::size_t CallsignRowPrefixWidth = 10;
inline constexpr std::size_t CallsignRowPlaceWidth = 45;

struct CallsignAnswer {
  bool HasRow = false;  // an entity was found
  std::string Prefix;   // the matched prefix, or the exact call without its '=', cut to 10
  std::string Place;    // the entity name, cut to 45
  BeamResult Beam;      // from the station to the entity (or the entry's own position)
  std::string Line;     // how it was resolved, or why not; at most 78 characters
};

// Resolves typed text with the country file at countryFile (an empty path:
// none was found) and computes bearing and range from the station (decimal
// degrees, west positive). A file that cannot be read or holds no country
// entries gives a line that says so, never a failure.
CallsignAnswer AnswerCallsign(std::string_view typedText, const std::filesystem::path& countryFile,
                              double stationLatitude, double stationLongitude);
