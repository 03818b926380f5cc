// What a text typed at "Choose a prefix" answers, row by row over QTH.DAT
// and then at its end: the stored prefixes that begin with it, in file
// order; when none does, the text as a callsign, by a stored row of its
// country or the country file's own position; for a bearing or a sector,
// the places whose bearing lies there, by bearing. The lookup page and
// trvbeam both answer through here, so that the two never disagree.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/answer/callsign_lookup.h"
#include "model/geo/bearing_sector.h"
#include "model/list_rows/beam_entry.h"
#include "model/list_rows/list_place.h"
#include "model/typed/plain_text.h"

namespace tarvek {

// The typed text as the answer takes it.
struct LookupQuery {
  std::string Typed;                    // as typed (blanks around it taken away), a to z made capitals
  std::optional<BearingSector> Sector;  // a bearing or a sector was typed
  bool Refused = false;                 // meant as a bearing but none (360, 250-): nothing to answer
};

LookupQuery ReadLookupQuery(std::string_view typed);

// True when the stored prefix (5 characters, trailing blanks included) begins
// with the typed one; typed text longer than the field never matches.
bool PrefixMatches(std::string_view storedPrefix, std::string_view typedPrefix);

// A place of a sector, and how far clockwise from the sector's first
// bearing its bearing lies.
struct SectorRow {
  int Offset = 0;
  BeamEntry Entry;
};

// What the answer keeps from one row to the next.
struct LookupAnswer {
  LookupQuery Query;
  ListStation Station;
  int RowsShown = 0;   // stored prefixes that begin with the typed text
  BeamEntry ShownRow;  // the last of them: the one place when RowsShown is 1
  // While no row is shown: the rows that may answer for the typed text as a
  // callsign (MayAnswerCallsign), in file order.
  std::vector<BeamEntry> StoredRows;
  std::vector<SectorRow> SectorRows;  // a sector's places, in file order
};

LookupAnswer StartLookupAnswer(const LookupQuery& query, const ListStation& station);

// Offers the next row of the file: true when it is one of the rows shown as
// they come, a stored prefix that begins with the typed text. A sector's
// places and a callsign's candidates are kept for the end.
bool OfferLookupRow(LookupAnswer& answer, const BeamEntry& row);

struct LookupEnd {
  // A sector's places by bearing clockwise from its first, then by range,
  // then in file order, and what heads them: "Bearings 240 to 300 degrees:
  // 57 prefixes" ("no prefixes", "1 prefix").
  std::vector<BeamEntry> SectorRows;
  std::string SectorHeading;
  // No stored prefix began with the typed text (and it was not empty).
  std::optional<CallsignAnswer> Callsign;
  // Exactly one place: the one row shown, the sector's one place, or the
  // callsign's row, with the figures its row shows.
  std::optional<ListPlace> Place;
};

// The answer once the last row has been offered. countryFile is asked for
// the country file only when a callsign is to be answered (an empty path:
// none was found).
LookupEnd FinishLookupAnswer(const LookupAnswer& answer, const std::function<std::filesystem::path()>& countryFile);

// The same with the country file that readCountryFile gives, read once for
// many answers; asked for only when a callsign is to be answered.
LookupEnd FinishLookupAnswer(const LookupAnswer& answer,
                             const std::function<const CountryFileReading&()>& readCountryFile);

}  // namespace tarvek
