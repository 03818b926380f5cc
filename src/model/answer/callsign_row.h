// The stored row of QTH.DAT that answers for a callsign once the country file
// has decided its country: a stored prefix that the call begins with, else
// the stored call area with the call's area digit, each of that country.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "model/country/callsign.h"
#include "model/country/country_file.h"
#include "model/list_rows/beam_entry.h"

namespace tarvek {

enum class StoredRowWay {
  None,      // no stored row fits: the country file's position answers
  Prefix,    // the longest stored prefix that the call begins with
  CallArea,  // the stored call area with the call's area digit
};

struct StoredRowChoice {
  StoredRowWay Way = StoredRowWay::None;
  std::size_t Row = 0;  // index into the rows given, when Way is not None
};

// The parts of a call around its area digit: the last digit that only
// letters follow ("W6ABC": "W", '6', "ABC"; "UA9O": "UA", '9', "O"). A text
// with no such digit, or with nothing in front of it, has no call area.
struct CallArea {
  bool Has = false;
  std::size_t DigitPosition = 0;
  char Digit = 0;
  std::string_view Before;  // everything in front of the digit
  std::string_view After;   // the letters behind it
};

CallArea CallAreaOf(std::string_view call);

// Whether a stored prefix (5 characters, trailing blanks included) may
// answer for the typed text, whatever the country file then decides: some
// slash-separated part of the text (or the whole text) begins with it, or its
// area digit is one of the text's digits. The lookup keeps such rows while it
// runs over QTH.DAT, so that the file is read once and the country file only
// at the end. A prefix with other characters than capitals, digits and '/'
// never answers, as it is never found by a typed prefix either.
bool MayAnswerCallsign(std::string_view storedPrefix, std::string_view typedText);

// The row that answers for a resolved call, of rows in file order. The call
// is where the call says the station is (result.Located: the call, its
// location part, or the call with its area changed; for a call the file
// lists whole with a slash, such as W1AW/KG4, the same). Only rows whose
// stored prefix the country file puts in the call's country count: a stored
// prefix that is an entity's primary prefix is that entity's, else the
// entity of the longest prefix of the file that it begins with.
// 1. The longest stored prefix that the call begins with, when it reaches as
//    far as the call's area digit ("W6" for W6ABC, "KH6" for KH6ABC) or the
//    call has none ("F" for F/DJ1ABC).
// 2. Else the stored call area with the call's digit whose letters after the
//    digit the call's own letters there begin with, the longest of them: the
//    letters in front of the digit do not change the area (K6ABC, AA6AB:
//    "W6"; RA9OAA: "UA9O"). Of equally good ones, the one whose letters in
//    front share the longest beginning with the call's, then the first.
// 3. Else the stored prefix of step 1 that stops short of the digit ("GM"
//    for GM4ABC, "K" for K5ABC when QTH.DAT has no call area 5).
// An exact call that carries its own position in the country file, a call
// the file lists at sea or in the air (N2NL/MM), and a call without a
// country, get no row.
StoredRowChoice ChooseStoredRow(const CountryTable& table, const CallsignResult& result,
                                std::span<const BeamEntry> rows);

}  // namespace tarvek
