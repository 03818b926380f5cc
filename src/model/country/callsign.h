// Resolving a typed callsign to its country by the rules of the country file:
// exact calls, the longest prefix, and the slash forms of portable operation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/country/country_file.h"

namespace tarvek {

enum class CallResolution {
  ExactCall,           // the whole call (or the call without its portable suffix) is listed as "=CALL"
  LongestPrefix,       // the longest prefix of the file that the call begins with
  LocationPrefix,      // the location part of a PFX/CALL or CALL/PFX form
  CallAreaDigit,       // CALL/digit: the call with its area digit replaced, by prefix
  MaritimeMobile,      // CALL/MM: at sea, no country
  AeronauticalMobile,  // CALL/AM: in the air, no country
  NoMatch,             // not a callsign, or nothing of the file matches
};

struct CallsignResult {
  bool Found = false;  // an entity was found
  CallResolution How = CallResolution::NoMatch;
  std::string Call;      // the typed text, trimmed and in capitals
  std::string Searched;  // what was looked up: "W6AW" for W1AW/6, "OE" for OE/OK1ABC
  std::string Matched;   // the entry as it stands in the file: "DL", "=3Y0X"
  // Where the call says the station is, as one call without slashes: its
  // location part ("OE2" for DL1ABC/OE2, "KG4" for W1AW/KG4), else its home
  // call with the call area digit moved in ("W6AW" for W1AW/6), else its home
  // call ("DL1ABC" for DL1ABC/P). For a call the file lists whole, a
  // location part counts only where the file puts it in the same entity
  // (4X6TT/JY1 is listed as Israel's: "4X6TT"), and a part of that entity
  // stands for a home call of another (JA1UQA/BY4AOH, China's: "BY4AOH").
  // Empty for a call at sea or in the air, and when no country was found.
  std::string Located;
  // The entity, with the entry's own overrides applied. Positions in decimal
  // degrees, latitude north positive, longitude west positive.
  std::string EntityName;
  std::string PrimaryPrefix;
  std::string Continent;
  double Latitude = 0;
  double Longitude = 0;
  double UtcOffset = 0;
  int CqZone = 0;
  int ItuZone = 0;
  bool Dxcc = true;
  int Entity = -1;           // index into CountryTable::Entities, -1 when none was found
  bool OwnPosition = false;  // the entry that decided carries its own <lat/lon>
};

// The longest text that can be a callsign: a call with a location prefix in
// front and a suffix behind ("VP2E/KH6ABC/QRP") stays well within it.
inline constexpr std::size_t LongestCallsign = 20;

// Resolves typed text as a callsign. The rules, in order:
// 1. Blanks around are trimmed, small letters made capitals. Text longer than
//    LongestCallsign, or with other characters than letters, digits and '/',
//    is no callsign.
// 2. The whole call listed as an exact call wins ("=W1AW/KG4", "=N2NL/MM").
// 3. Of the parts between slashes, those after the first are suffixes when
//    they are MM, MM1 to MM3 (maritime mobile: no country), AM (aeronautical
//    mobile: no country), or P, M, A, QRP, QRPP, LH, R (portable, mobile,
//    low power, lighthouse, rover and the like: left out). A single digit
//    is the call area.
// 4. The call without those suffixes and without a call area digit, when
//    listed as an exact call, wins ("3Y0X/P" is 3Y0X; "KG4DFX/4" stays in
//    the USA where KG4DFX is listed, not Guantanamo Bay by the prefix KG4).
// 5. With two or more parts left, a part that is a location prefix decides: a
//    part that is itself a prefix of the file ("OE", "W0", "VP9", "F"), or a
//    part ending in a digit that begins with a prefix of the file ("OE2").
//    Of several such parts the shortest wins, the first of equally short.
//    Otherwise the longest part (the first of equally long) is the home call
//    and the others are left out ("DL1ABC/YOTA" is DL1ABC).
// 6. When no location part decides, a call area digit replaces the first
//    digit after the first character of the home call (W1AW/6 is W6AW,
//    9M2AB/6 is 9M6AB), which then resolves by prefix only; a home call
//    without such a digit keeps its own area.
// 7. Otherwise the home call resolves as an exact call, else by the longest
//    prefix that it begins with.
CallsignResult ResolveCallsign(const CountryTable& table, std::string_view typedText);

}  // namespace tarvek
