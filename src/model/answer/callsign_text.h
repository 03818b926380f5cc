// The one line under the lookup's rows that says how a callsign was resolved
// and which country file was used, and the lines for a missing or bad file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/answer/callsign_row.h"
#include "model/country/callsign.h"

namespace tarvek {

inline constexpr std::size_t ResolutionLineWidth = 78;

// "DJ1ABC: Fed. Rep. of Germany, by prefix DJ (CTY.DAT 2023-05-02)", with
// the country file's version "yyyymmdd" as its date. Plain ASCII, at most 78 characters: a
// long call or name is cut with "..." and the file's date is always kept.
std::string DescribeResolution(const CallsignResult& result, std::string_view version);

// The same line's words after the call, never cut: "no country found
// (CTY.DAT 2023-05-02)", for a message that names the call as it was typed.
std::string ResolutionReason(const CallsignResult& result, std::string_view version);

// The line when a stored row of QTH.DAT answers for the call: "W6ABC: United
// States of America, QTH.DAT prefix W6 (CTY.DAT 2023-05-02)", or "K6ABC: ...,
// QTH.DAT call area W6 (...)". At most 78 characters: a long call or name
// gives way to the stored prefix and the file's date.
std::string DescribeStoredAnswer(const CallsignResult& result, StoredRowWay way, std::string_view storedPrefix,
                                 std::string_view version);

// What answered for a resolved call, as a command line tool names it:
// "QTH.DAT prefix W6", "QTH.DAT call area W6" for a stored row; else the
// country file's entry: "CTY.DAT exact call 3Y0X", "CTY.DAT prefix DJ",
// "CTY.DAT location prefix OE", "CTY.DAT prefix W6 for W6AW".
std::string AnsweredByText(const CallsignResult& result, StoredRowWay way, std::string_view storedPrefix);

// The call's country as the line names it: the entity, "(non-DXCC)" after one
// that is none.
std::string CountryText(const CallsignResult& result);

// "No country file (CTY.DAT) was found."
std::string DescribeMissingCountryFile();

// "The country file was found but not used: <reason>", cut to 78 characters.
std::string DescribeUnusableCountryFile(std::string_view reason);

}  // namespace tarvek
