#include "model/country/callsign.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "model/typed/plain_text.h"

namespace tarvek {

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

std::string NormalizeCall(std::string_view typed) { return UpperCaseLetters(TrimBlanks(typed, " \t")); }

bool IsCallText(std::string_view call) {
  return !call.empty() && call.size() <= LongestCallsign &&
         std::all_of(call.begin(), call.end(), [](char c) { return IsCapital(c) || IsDigit(c) || c == '/'; });
}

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
  result.Continent = entry.Continent[0] ? std::string(entry.Continent, 2) : entity.Continent;
  result.CqZone = entry.CqZone ? entry.CqZone : entity.CqZone;
  result.ItuZone = entry.ItuZone ? entry.ItuZone : entity.ItuZone;
  result.Latitude = entity.Latitude;
  result.Longitude = entity.Longitude;
  result.UtcOffset = entity.UtcOffset;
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

// A call's parts between slashes sorted out by the suffix rules.
struct SlashForm {
  CallResolution Mobile = CallResolution::NoMatch;  // MaritimeMobile or AeronauticalMobile by a suffix
  std::string_view MobileSuffix;
  std::vector<std::string_view> Kept;  // the parts left without suffixes and the area digit
  std::string_view Location;           // the location part that decides, or empty
  std::string_view Home;               // the longest kept part other than the location part
  std::string Moved;                   // the home call with the area digit moved in, or empty
};

SlashForm ReadSlashForm(const CountryTable& table, std::string_view call) {
  SlashForm form;
  std::vector<std::string_view> parts = SplitParts(call);
  if (parts.empty()) return form;
  form.Kept.push_back(parts.front());
  char areaDigit = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    if (IsOneOf(part, MaritimeSuffixes) || part == AeronauticalSuffix) {
      form.Mobile = part == AeronauticalSuffix ? CallResolution::AeronauticalMobile : CallResolution::MaritimeMobile;
      form.MobileSuffix = part;
      return form;
    }
    if (IsOneOf(part, PortableSuffixes)) continue;
    if (part.size() == 1 && IsDigit(part.front())) {
      areaDigit = part.front();
      continue;
    }
    form.Kept.push_back(part);
  }
  if (form.Kept.size() > 1) {
    for (std::string_view part : form.Kept) {
      bool shorter = form.Location.empty() || part.size() < form.Location.size();
      if (shorter && IsLocationPart(table, part)) form.Location = part;
    }
  }
  for (std::string_view part : form.Kept) {
    bool isLocation = !form.Location.empty() && part.data() == form.Location.data();
    if (!isLocation && part.size() > form.Home.size()) form.Home = part;
  }
  if (areaDigit && !form.Home.empty()) {
    auto digit = std::find_if(form.Home.begin() + 1, form.Home.end(), IsDigit);
    if (digit != form.Home.end()) {
      form.Moved = std::string(form.Home);
      form.Moved[static_cast<std::size_t>(digit - form.Home.begin())] = areaDigit;
    }
  }
  return form;
}

// Where a call that the file lists whole (or without its suffixes) says it
// is, within the entity the file lists it in: a part counts where the file
// puts it in that entity by prefix.
std::string LocatedText(const CountryTable& table, const SlashForm& form, int entity) {
  if (form.Mobile != CallResolution::NoMatch) return {};
  auto inEntity = [&](std::string_view part) {
    const CountryEntry* entry = FindLongestPrefix(table, part);
    return entry != nullptr && entry->Entity == entity;
  };
  if (!form.Location.empty() && inEntity(form.Location)) return std::string(form.Location);
  if (!form.Moved.empty()) return form.Moved;
  if (!inEntity(form.Home)) {
    // A guest's home call in front of the station's own (JA1UQA/BY4AOH).
    for (std::string_view part : form.Kept)
      if (inEntity(part)) return std::string(part);
  }
  return std::string(form.Home);
}

}  // namespace

CallsignResult ResolveCallsign(const CountryTable& table, std::string_view typedText) {
  CallsignResult result;
  result.Call = NormalizeCall(typedText);
  const std::string& call = result.Call;
  if (!IsCallText(call)) return result;
  SlashForm form = ReadSlashForm(table, call);
  if (TryExact(table, call, result)) {
    result.Located = LocatedText(table, form, result.Entity);
    return result;
  }
  if (form.Mobile != CallResolution::NoMatch) {
    result.How = form.Mobile;
    result.Searched = std::string(form.MobileSuffix);
    return result;
  }
  if (form.Kept.empty()) return result;

  std::string rest = JoinParts(form.Kept);
  if (rest != call && TryExact(table, rest, result)) {
    result.Located = LocatedText(table, form, result.Entity);
    return result;
  }
  // The first way that finds an entity decides; the text it looked up is
  // where the call is.
  auto locatedBy = [&result](std::string_view text) {
    if (result.Found) result.Located = std::string(text);
    return result;
  };
  if (!form.Location.empty()) {
    TryPrefix(table, form.Location, CallResolution::LocationPrefix, result);
    return locatedBy(form.Location);
  }
  if (!form.Moved.empty()) {
    if (!TryPrefix(table, form.Moved, CallResolution::CallAreaDigit, result)) result.Searched = form.Moved;
    return locatedBy(form.Moved);
  }
  if (TryExact(table, form.Home, result)) return locatedBy(form.Home);
  if (!TryPrefix(table, form.Home, CallResolution::LongestPrefix, result)) result.Searched = form.Home;
  return locatedBy(form.Home);
}

}  // namespace tarvek
