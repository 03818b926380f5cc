#include "model/answer/callsign_row.h"

#include <algorithm>

namespace tarvek {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The stored prefix without its trailing blanks, or empty when it holds
// anything a callsign cannot.
std::string_view StoredCall(std::string_view storedPrefix) {
  while (!storedPrefix.empty() && storedPrefix.back() == ' ') storedPrefix.remove_suffix(1);
  bool callText = std::all_of(storedPrefix.begin(), storedPrefix.end(),
                              [](char c) { return IsCapital(c) || IsDigit(c) || c == '/'; });
  return callText ? storedPrefix : std::string_view();
}

bool AnyPartBeginsWith(std::string_view text, std::string_view stored) {
  if (text.starts_with(stored)) return true;
  for (std::size_t slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/', slash + 1)) {
    if (text.substr(slash + 1).starts_with(stored)) return true;
  }
  return false;
}

std::size_t CommonBeginning(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Whether the country file puts a stored prefix in the entity. A stored
// prefix that is an entity's primary prefix is that entity's own row, even
// where the file's prefixes say otherwise: the United Nations HQ (4U1U) has
// exact calls only, and the prefix 4U is listed as Italy's.
bool InCountry(const CountryTable& table, std::string_view stored, int entity) {
  const std::vector<CountryEntity>& entities = table.Entities;
  if (entity < 0 || static_cast<std::size_t>(entity) >= entities.size()) return false;
  if (entities[static_cast<std::size_t>(entity)].PrimaryPrefix == stored) return true;
  bool otherPrimary = std::any_of(entities.begin(), entities.end(),
                                  [&](const CountryEntity& other) { return other.PrimaryPrefix == stored; });
  if (otherPrimary) return false;
  const CountryEntry* entry = FindLongestPrefix(table, stored);
  return entry != nullptr && entry->Entity == entity;
}

}  // namespace

CallArea CallAreaOf(std::string_view call) {
  CallArea area;
  std::size_t letters = call.size();
  while (letters > 0 && IsCapital(call[letters - 1])) --letters;
  if (letters < 2 || !IsDigit(call[letters - 1])) return area;
  area.Has = true;
  area.DigitPosition = letters - 1;
  area.Digit = call[letters - 1];
  area.Before = call.substr(0, letters - 1);
  area.After = call.substr(letters);
  return area;
}

bool MayAnswerCallsign(std::string_view storedPrefix, std::string_view typedText) {
  std::string_view stored = StoredCall(storedPrefix);
  if (stored.empty()) return false;
  if (AnyPartBeginsWith(typedText, stored)) return true;
  CallArea area = CallAreaOf(stored);
  return area.Has && typedText.find(area.Digit) != std::string_view::npos;
}

StoredRowChoice ChooseStoredRow(const CountryTable& table, const CallsignResult& result,
                                std::span<const BeamEntry> rows) {
  StoredRowChoice choice;
  if (!result.Found || result.Entity < 0) return choice;
  if (result.How == CallResolution::ExactCall && result.OwnPosition) return choice;
  // Where the call says it is, as one call: a slash form's location part or
  // moved call area, never the whole text with its slashes (whose last digit
  // would pass for a call area: "W1AW/KG4" is at KG4, not in a call area 4).
  std::string_view call = result.Located;
  if (call.empty()) return choice;
  CallArea area = CallAreaOf(call);

  bool havePrefix = false;
  std::size_t prefixRow = 0;
  std::size_t prefixLength = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string_view stored = StoredCall(rows[i].Prefix);
    if (stored.empty() || stored.size() <= prefixLength || !call.starts_with(stored)) continue;
    if (!InCountry(table, stored, result.Entity)) continue;
    havePrefix = true;
    prefixRow = i;
    prefixLength = stored.size();
  }
  if (havePrefix && (!area.Has || prefixLength > area.DigitPosition)) return {StoredRowWay::Prefix, prefixRow};

  if (area.Has) {
    bool haveArea = false;
    std::size_t areaRow = 0;
    std::size_t bestAfter = 0;
    std::size_t bestBefore = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      CallArea stored = CallAreaOf(StoredCall(rows[i].Prefix));
      if (!stored.Has || stored.Digit != area.Digit || !area.After.starts_with(stored.After)) continue;
      std::size_t before = CommonBeginning(stored.Before, area.Before);
      bool better =
          !haveArea || stored.After.size() > bestAfter || (stored.After.size() == bestAfter && before > bestBefore);
      if (!better || !InCountry(table, StoredCall(rows[i].Prefix), result.Entity)) continue;
      haveArea = true;
      areaRow = i;
      bestAfter = stored.After.size();
      bestBefore = before;
    }
    if (haveArea) return {StoredRowWay::CallArea, areaRow};
  }
  if (havePrefix) return {StoredRowWay::Prefix, prefixRow};
  return choice;
}

}  // namespace tarvek
