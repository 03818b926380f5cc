// PrefixLookup: asks for a prefix before the run's first record, then shows every
// record whose prefix begins with it, in file order, 18 rows to a page. When
// none does, the typed text is looked up as a callsign in the country file,
// and a stored row of the call's country answers where one fits the call.
// A bearing or a sector typed instead (270, 250-290, L90) shows the places
// whose bearing lies there, by bearing, once the run has seen them all.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/answer/lookup_answer.h"
#include "model/geo/range_unit.h"
#include "model/records/station_file.h"
#include "runtime/record_loop/record_loop.h"
#include "screens/listings/pager.h"

namespace tarvek {

inline constexpr int LookupPageRows = 18;

// What the lookup keeps from one record to the next within a run.
struct PrefixLookupState {
  RangeUnit Unit = RangeUnit::Miles;  // kept when a run starts afresh
  bool ColorFlag = true;
  Pager Pages{LookupPageRows};
  // What the typed text answers, row by row, from the run's station.
  LookupAnswer Answer;
  // Where the country file is looked for, in order; empty: the program's own
  // places (FindCountryFile). Kept when a run starts afresh.
  std::vector<std::filesystem::path> CountryFilePlaces;
  // The UTC day of the sun times on the page: the system clock's as the page
  // is shown unless given (as tests do). Kept when a run starts afresh.
  std::optional<std::chrono::sys_days> Date;
  // The moment of the local times on the page of one place: the system
  // clock's, read again at each minute while the page waits, unless given
  // (as tests do). Kept when a run starts afresh.
  std::optional<std::chrono::sys_seconds> Moment;
};

// The whole run of "Choose a prefix": the station file read (one that cannot
// serve is refused, as RunRecordLoop refuses it, before anything is asked),
// QTH.DAT opened, the prefix asked with the state started afresh, then every
// record examined and the page ended (EndLookup), also over a QTH.DAT that
// holds no whole record: the page then shows the callsign answer and the
// prompt. Returns what the reading of the station file found.
StationFileState RunPrefixLookup(PrefixLookupState& state);

// Examines one entry of the run; answers ReturnToMenu after the prompt that
// follows the file's last record.
LoopAnswer PrefixLookup(const BeamEntry& entry, const RunStation& station, PrefixLookupState& state);

// The end of a run, once the last record is examined: the page stands with
// its rows (state.Answer.RowsShown in the whole run) and the prompt waits on row 25.
// A sector's places are shown now: by bearing clockwise from the sector's
// first, then by range, then in file order, in pages of 18 rows headed by
// the count ("Bearings 240 to 300 degrees: 57 prefixes").
// With no row shown, the typed text is first resolved as a callsign: its row
// and the line that says how (or why there is none) follow on the page.
// A page that ends on one place (one stored row, or the callsign's row)
// goes on as the page of that place (ShowPlacePage), with the figures its
// row was given.
LoopAnswer EndLookup(const PrefixLookupState& state);

}  // namespace tarvek
