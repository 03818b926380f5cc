/*
 * Finds the entity of a country table that a typed callsign belongs to. ResolveCallsign tidies and
 * checks the text, then tries lookups from the most specific to the least: the whole call, the
 * call without its suffixes, a part naming a location, the home call with its digit replaced, and
 * the home call itself. Fill writes the result for the lookup that matches. The split parts are
 * views into result.Call, so that string must not change while they are in use.
 */
#include "callsign.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

// Suffixes that say how, not where: portable, mobile, alternative address,
// low power, lighthouse, rover. M and R are also prefixes of the file
// (England, Russia), but as suffixes they mean mobile and rover.
constexpr std::array<std::string_view, 7> PortableSuffixes{"P", "M", "A", "QRP", "QRPP", "LH", "R"};
constexpr std::array<std::string_view, 4> MaritimeSuffixes{"MM", "MM1", "MM2", "MM3"};
constexpr std::string_view AeronauticalSuffix = "AM";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

bool IsOneOf(std::string_view text, std::span<const std::string_view> list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Only the ends are trimmed: a blank inside, as in "DL1 ABC", stays and makes IsCallText refuse
// the text.
std::string NormalizeCall(std::string_view typed) {
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
  std::string call(typed);
  for (char& c : call)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return call;
}

bool IsCallText(std::string_view call) {
  return !call.empty() && call.size() <= LongestCallsign &&
         std::all_of(call.begin(), call.end(), [](char c) { return IsCapital(c) || IsDigit(c) || c == '/'; });
}

// Empty parts are dropped, so "//6" gives only "6", "W1AW/" gives "W1AW", and "/" gives no parts
// at all.
std::vector<std::string_view> SplitParts(std::string_view call) {
  std::vector<std::string_view> parts;
  while (!call.empty()) {
    std::size_t slash = call.find('/');
    std::string_view part = call.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    call.remove_prefix(slash + 1);
  }
  return parts;
}

// A part that names where the station is: one of the file's prefixes itself,
// or a prefix with a call area such as "OE2".
bool IsLocationPart(const CountryTable& table, std::string_view part) {
  if (IsListedPrefix(table, part)) return true;
  // SplitParts yields no empty part, so back() is valid. With OE listed, "OE2" passes by its final
  // digit; "DJ1ABC" ends in a letter and passes only if listed itself.
  bool hasLetter = std::any_of(part.begin(), part.end(), IsCapital);
  return hasLetter && IsDigit(part.back()) && FindLongestPrefix(table, part) != nullptr;
}

void Fill(const CountryTable& table, const CountryEntry& entry, CallResolution how, std::string_view searched,
          CallsignResult& result) {
  const CountryEntity& entity = table.Entities[entry.Entity];
  bool exact = how == CallResolution::ExactCall;
  result.Found = true;
  result.How = how;
  result.Searched = std::string(searched);
  result.Matched = std::string(exact ? "=" : "");
  result.Matched += EntryText(table, entry);
  result.EntityName = entity.Name;
  result.PrimaryPrefix = entity.PrimaryPrefix;
  result.Dxcc = entity.Dxcc;
  result.Entity = entry.Entity;
  // A zero first byte or a zero zone means no override, so the entity's value stands. The two
  // letters have no terminator, hence the explicit length.
  result.Continent = entry.Continent[0] ? std::string(entry.Continent, 2) : entity.Continent;
  result.CqZone = entry.CqZone ? entry.CqZone : entity.CqZone;
  result.ItuZone = entry.ItuZone ? entry.ItuZone : entity.ItuZone;
  result.Latitude = entity.Latitude;
  result.Longitude = entity.Longitude;
  result.UtcOffset = entity.UtcOffset;
  // A negative index means no extra. Position and UTC offset override separately: an entry may
  // move one and keep the entity's other.
  if (entry.Extra >= 0 && static_cast<std::size_t>(entry.Extra) < table.Extras.size()) {
    const CountryEntryExtra& extra = table.Extras[static_cast<std::size_t>(entry.Extra)];
    if (extra.HasPosition) {
      result.Latitude = extra.Latitude;
      result.Longitude = extra.Longitude;
      result.OwnPosition = true;
    }
    if (extra.HasUtcOffset) result.UtcOffset = extra.UtcOffset;
  }
}

bool TryExact(const CountryTable& table, std::string_view call, CallsignResult& result) {
  const CountryEntry* entry = FindExactCall(table, call);
  if (entry) Fill(table, *entry, CallResolution::ExactCall, call, result);
  return entry != nullptr;
}

bool TryPrefix(const CountryTable& table, std::string_view call, CallResolution how, CallsignResult& result) {
  const CountryEntry* entry = FindLongestPrefix(table, call);
  if (entry) Fill(table, *entry, how, call, result);
  return entry != nullptr;
}

std::string JoinParts(const std::vector<std::string_view>& parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

}  // namespace

CallsignResult ResolveCallsign(const CountryTable& table, std::string_view typedText) {
  CallsignResult result;
  result.Call = NormalizeCall(typedText);
  const std::string& call = result.Call;
  if (!IsCallText(call)) return result;
  if (TryExact(table, call, result)) return result;

  std::vector<std::string_view> parts = SplitParts(call);
  if (parts.empty()) return result;
  // The first part is kept untested, so a leading "M" or "R" still counts as a prefix rather than
  // a suffix.
  std::vector<std::string_view> kept{parts.front()};
  char areaDigit = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    // A station at sea or in the air has no country, so the scan ends with Found unset. Only an
    // exact entry for the whole call, tried earlier, comes before this.
    if (IsOneOf(part, MaritimeSuffixes)) {
      result.How = CallResolution::MaritimeMobile;
      result.Searched = std::string(part);
      return result;
    }
    if (part == AeronauticalSuffix) {
      result.How = CallResolution::AeronauticalMobile;
      result.Searched = std::string(part);
      return result;
    }
    if (IsOneOf(part, PortableSuffixes)) continue;
    if (part.size() == 1 && IsDigit(part.front())) {
      // A later digit replaces an earlier one, and it is used only if no location part is found.
      areaDigit = part.front();
      continue;
    }
    kept.push_back(part);
  }

  std::string rest = JoinParts(kept);
  // "W1AW/KG4/P" is retried here as "W1AW/KG4". When nothing was dropped the same lookup has
  // already failed, so it is skipped.
  if (rest != call && TryExact(table, rest, result)) return result;

  std::string_view home = kept.front();
  if (kept.size() > 1) {
    std::string_view location;
    for (std::string_view part : kept) {
      // The shortest location part wins, and the earlier one on a tie: with both F and OE2
      // qualifying, F is taken.
      if ((location.empty() || part.size() < location.size()) && IsLocationPart(table, part)) location = part;
    }
    if (!location.empty()) {
      TryPrefix(table, location, CallResolution::LocationPrefix, result);
      return result;
    }
    // With no location part, the longest part is taken as the home call; the first stays on a tie.
    for (std::string_view part : kept)
      if (part.size() > home.size()) home = part;
  }

  if (areaDigit) {
    // The search starts at the second character because a leading digit belongs to the prefix:
    // "9M2AB/6" becomes "9M6AB", not "6M2AB". A call with no later digit, such as "1/2/3" with
    // home "1", falls through to the plain lookup.
    auto digit = std::find_if(home.begin() + 1, home.end(), IsDigit);
    if (digit != home.end()) {
      std::string moved(home);
      moved[static_cast<std::size_t>(digit - home.begin())] = areaDigit;
      TryPrefix(table, moved, CallResolution::CallAreaDigit, result);
      // Fill records the searched text only on a match, so a miss must record it here.
      if (!result.Found) result.Searched = moved;
      return result;
    }
  }
  if (TryExact(table, home, result)) return result;
  if (!TryPrefix(table, home, CallResolution::LongestPrefix, result)) result.Searched = home;
  return result;
}
