// PrefixLookup: asks for a prefix at the start of a run, then shows every
// record whose prefix begins with it, in file order, 18 rows to a page.
#pragma once

#include <string>
#include <string_view>

#include "beam_engine.h"

// What the lookup keeps from one record to the next within a run.
struct PrefixLookupState {
  bool ColorFlag = true;
  std::string TypedPrefix;  // as typed, small letters a-z made capitals
  // 2 when a page is to be started, then the number of rows on the page plus 3.
  int PageLine = 2;
  int RowsShown = 0;  // rows shown in the whole run
};

// Examines one entry; the state starts afresh at RecordNumber 1, where the
// prefix is asked for. Answers ReturnToMenu after the prompt that follows the
// file's last record.
BeamAnswer PrefixLookup(const BeamEntry& entry, PrefixLookupState& state);

// The end of a run, once the last record is examined: the page stands with
// its rows (state.RowsShown in the whole run) and the prompt waits on row 25.
BeamAnswer EndLookup(const PrefixLookupState& state);

// True when the stored prefix (5 characters, trailing blanks included) begins
// with the typed one; typed text longer than the field never matches.
bool PrefixMatches(std::string_view storedPrefix, std::string_view typedPrefix);

// The text with the letters a to z made capitals; every other byte kept.
std::string UpperCaseLetters(std::string_view text);

inline constexpr int LookupPageRows = 18;
