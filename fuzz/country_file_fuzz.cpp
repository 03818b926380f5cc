// Fuzzes the country file reader (cty.dat) and the callsign rules over the
// table it gives, with the stored-row choice and the line of the lookup page,
// under AddressSanitizer and UBSan.
//
// Input: the text of a country file.
//
// Invariants:
// - parsing never crashes or reads out of bounds;
// - parsing the same text twice gives the same table, field by field (doubles
//   bit for bit, or both NaN); so does the text with its LF line ends written
//   CR LF, or CR;
// - every entity comes from a complete header: the input holds its name, then
//   ':' and seven more colon-ended fields on the same line that read, without
//   their blanks, as its CQ and ITU zones, continent, latitude, longitude, UTC
//   offset and primary prefix ('*' in front for a non-DXCC entity);
// - every entry points to an entity that exists; its text is 1 to 64 capitals,
//   digits and '/', stands in the input in capitals (an exact call with its
//   '='), and lies inside the text pool; its zone and continent overrides are
//   none or in range; its extra is none or one that exists and holds a
//   position or an offset in range;
// - the prefix and the exact-call tables are sorted by text, each text once,
//   and each entry is found by its own text; LongestPrefix is the length of the
//   longest prefix; the version is empty or 8 digits that stand in the input
//   as "=VER" and them; the load is Ok exactly when it has an entity and an
//   entry, and has a reason when not;
// - every call resolved against the table (the entries' own texts in slash
//   forms, and fixed calls) resolves to one of the table's entities, with that
//   entity's name, primary prefix and DXCC mark, the values of the entry it
//   names (a listed entry of that entity that the looked-up text begins with,
//   or equals for an exact call) over the entity's, and a place to look for
//   stored rows that is one call without slashes; or to none, with nothing of
//   an entity; never to anything else;
// - of stored rows made from the entries' texts, the row chosen for a call is
//   one of them, fits the call's place as the way it names says, and is the
//   same when only the rows the lookup keeps for the typed text are given;
// - the line under the lookup's rows is at most 78 characters of printable
//   ASCII.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "model/answer/callsign_row.h"
#include "model/answer/callsign_text.h"
#include "model/country/callsign.h"
#include "model/country/country_file.h"
#include "runtime/record_loop/record_loop.h"

namespace tarvek {

namespace {

bool SameDouble(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCallCharacter(char c) { return IsCapital(c) || IsDigit(c) || c == '/'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Capitals(std::string_view text) {
  std::string capitals(text);
  for (char& c : capitals)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return capitals;
}

// The first difference of two tables, or empty when they are the same.
std::string TableDifference(const CountryTable& a, const CountryTable& b) {
  if (a.Entities.size() != b.Entities.size()) return "the number of entities";
  for (std::size_t i = 0; i < a.Entities.size(); ++i) {
    const CountryEntity& x = a.Entities[i];
    const CountryEntity& y = b.Entities[i];
    bool same = x.Name == y.Name && x.PrimaryPrefix == y.PrimaryPrefix && x.Continent == y.Continent &&
                SameDouble(x.Latitude, y.Latitude) && SameDouble(x.Longitude, y.Longitude) &&
                SameDouble(x.UtcOffset, y.UtcOffset) && x.CqZone == y.CqZone && x.ItuZone == y.ItuZone &&
                x.Dxcc == y.Dxcc;
    if (!same) return "entity " + std::to_string(i) + " " + Quoted(x.Name) + " / " + Quoted(y.Name);
  }
  for (const auto list : {&CountryTable::Prefixes, &CountryTable::ExactCalls}) {
    const std::vector<CountryEntry>& x = a.*list;
    const std::vector<CountryEntry>& y = b.*list;
    if (x.size() != y.size()) return "the number of entries";
    for (std::size_t i = 0; i < x.size(); ++i) {
      bool same = EntryText(a, x[i]) == EntryText(b, y[i]) && x[i].TextOffset == y[i].TextOffset &&
                  x[i].TextLength == y[i].TextLength && x[i].Entity == y[i].Entity && x[i].CqZone == y[i].CqZone &&
                  x[i].ItuZone == y[i].ItuZone && x[i].Continent[0] == y[i].Continent[0] &&
                  x[i].Continent[1] == y[i].Continent[1] && x[i].Extra == y[i].Extra;
      if (!same) return "entry " + std::to_string(i) + " " + Quoted(EntryText(a, x[i]));
    }
  }
  if (a.Extras.size() != b.Extras.size()) return "the number of extras";
  for (std::size_t i = 0; i < a.Extras.size(); ++i) {
    const CountryEntryExtra& x = a.Extras[i];
    const CountryEntryExtra& y = b.Extras[i];
    bool same = x.HasPosition == y.HasPosition && x.HasUtcOffset == y.HasUtcOffset &&
                SameDouble(x.Latitude, y.Latitude) && SameDouble(x.Longitude, y.Longitude) &&
                SameDouble(x.UtcOffset, y.UtcOffset);
    if (!same) return "extra " + std::to_string(i);
  }
  if (a.Texts != b.Texts) return "the text pool";
  if (a.Version != b.Version) return "the version " + Quoted(a.Version) + " / " + Quoted(b.Version);
  if (a.LongestPrefix != b.LongestPrefix) return "the longest prefix";
  if (a.SkippedEntries != b.SkippedEntries) {
    return "skipped " + std::to_string(a.SkippedEntries) + " / " + std::to_string(b.SkippedEntries);
  }
  return {};
}

void RequireSameLoad(const CountryFileLoad& a, const CountryFileLoad& b, const char* invariant,
                     std::string_view input) {
  std::string difference = TableDifference(a.Table, b.Table);
  if (difference.empty() && (a.Ok != b.Ok || a.Error != b.Error)) difference = "Ok or the error";
  Require(difference.empty(), invariant, [&] { return difference + "; input " + Quoted(input); });
}

std::string WithLineEnds(std::string_view input, std::string_view lineEnd) {
  std::string text;
  for (char c : input) {
    if (c == '\n') text += lineEnd;
    else text += c;
  }
  return text;
}

bool WholeIs(std::string_view field, int value) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  int read = 0;
  auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), read);
  return !field.empty() && error == std::errc() && stop == field.data() + field.size() && read == value;
}

bool RealIs(std::string_view field, double value) {
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  double read = 0;
  auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), read);
  return !field.empty() && error == std::errc() && stop == field.data() + field.size() && SameDouble(read, value);
}

// Whether the input holds the entity's header: its name, then ':' and seven
// more colon-ended fields on the same line that read as its values.
bool HeaderStandsInInput(std::string_view input, const CountryEntity& entity) {
  if (entity.Name.empty()) return false;
  std::string primary = (entity.Dxcc ? "" : "*") + entity.PrimaryPrefix;
  for (std::size_t at = input.find(entity.Name); at != std::string_view::npos; at = input.find(entity.Name, at + 1)) {
    std::string_view rest = input.substr(at + entity.Name.size());
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || !Trim(rest.substr(0, colon)).empty()) continue;
    rest.remove_prefix(colon + 1);
    std::string_view fields[7];
    bool complete = true;
    for (std::string_view& field : fields) {
      colon = rest.find(':');
      if (colon == std::string_view::npos) {
        complete = false;
        break;
      }
      field = Trim(rest.substr(0, colon));
      rest.remove_prefix(colon + 1);
    }
    if (complete && WholeIs(fields[0], entity.CqZone) && WholeIs(fields[1], entity.ItuZone) &&
        fields[2] == entity.Continent && RealIs(fields[3], entity.Latitude) && RealIs(fields[4], entity.Longitude) &&
        RealIs(fields[5], entity.UtcOffset) && fields[6] == primary)
      return true;
  }
  return false;
}

void CheckEntry(const CountryTable& table, const CountryEntry& entry, bool exact, std::string_view capitals,
                std::string_view input) {
  auto where = [&] { return Quoted(EntryText(table, entry)) + "; input " + Quoted(input); };
  Require(entry.Entity < table.Entities.size(), "an entry points to an entity that exists", where);
  Require(std::size_t{entry.TextOffset} + entry.TextLength <= table.Texts.size(), "an entry's text is in the pool",
          where);
  std::string_view text = EntryText(table, entry);
  Require(!text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), IsCallCharacter),
          "an entry's text is 1 to 64 capitals, digits and '/'", where);
  std::string written = (exact ? "=" : "") + std::string(text);
  Require(capitals.find(written) != std::string_view::npos, "an entry's text stands in the input", where);
  Require(entry.CqZone <= 40 && entry.ItuZone <= 90, "an entry's zones are none or in range", where);
  bool noContinent = entry.Continent[0] == 0 && entry.Continent[1] == 0;
  Require(noContinent || (IsCapital(entry.Continent[0]) && IsCapital(entry.Continent[1])),
          "an entry's continent is none or two capitals", where);
  Require(entry.Extra >= -1 && (entry.Extra < 0 || static_cast<std::size_t>(entry.Extra) < table.Extras.size()),
          "an entry's extra is none or one that exists", where);
  if (entry.Extra >= 0) {
    const CountryEntryExtra& extra = table.Extras[static_cast<std::size_t>(entry.Extra)];
    bool position = !extra.HasPosition || (std::abs(extra.Latitude) <= 90 && std::abs(extra.Longitude) <= 180);
    bool offset = !extra.HasUtcOffset || std::abs(extra.UtcOffset) <= 24;
    Require((extra.HasPosition || extra.HasUtcOffset) && position && offset,
            "an entry's extra holds a position or an offset in range", where);
  }
  const CountryEntry* found = exact ? FindExactCall(table, text) : FindLongestPrefix(table, text);
  Require(found == &entry, "an entry is found by its own text", where);
  Require(exact || IsListedPrefix(table, text), "a prefix is listed", where);
}

void CheckTable(const CountryFileLoad& load, std::string_view input) {
  const CountryTable& table = load.Table;
  for (const CountryEntity& entity : table.Entities) {
    Require(HeaderStandsInInput(input, entity), "an entity comes from a complete header in the input",
            [&] { return Quoted(entity.Name) + " " + Quoted(entity.PrimaryPrefix) + "; input " + Quoted(input); });
  }
  std::string capitals = Capitals(input);
  std::size_t longest = 0;
  for (bool exact : {false, true}) {
    const std::vector<CountryEntry>& entries = exact ? table.ExactCalls : table.Prefixes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      CheckEntry(table, entries[i], exact, capitals, input);
      if (i > 0) {
        Require(EntryText(table, entries[i - 1]) < EntryText(table, entries[i]),
                "the entries are sorted, each text once",
                [&] { return Quoted(EntryText(table, entries[i])) + "; input " + Quoted(input); });
      }
      if (!exact) longest = std::max<std::size_t>(longest, entries[i].TextLength);
    }
  }
  Require(table.LongestPrefix == longest, "LongestPrefix is the longest prefix's length",
          [&] { return std::to_string(table.LongestPrefix) + " for " + std::to_string(longest); });
  const std::string& version = table.Version;
  Require(version.empty() || (version.size() == 8 && std::all_of(version.begin(), version.end(), IsDigit) &&
                              capitals.find("=VER" + version) != std::string::npos),
          "the version is empty or 8 digits of =VER in the input", [&] { return Quoted(version); });
  Require(table.SkippedEntries >= 0, "the count of skipped entries is not negative");
  bool hasEntries = !table.Entities.empty() && !(table.Prefixes.empty() && table.ExactCalls.empty());
  Require(load.Ok == hasEntries && load.Error.empty() == load.Ok,
          "the load is Ok exactly when it has entities and entries, with a reason when not",
          [&] { return Quoted(load.Error) + "; input " + Quoted(input); });
}

bool IsPlainLine(const std::string& line) {
  return line.size() <= ResolutionLineWidth &&
         std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The entry a result names, by its matched text, or nullptr.
const CountryEntry* NamedEntry(const CountryTable& table, const CallsignResult& result) {
  std::string_view matched = result.Matched;
  if (result.How == CallResolution::ExactCall) {
    if (!matched.starts_with('=')) return nullptr;
    return FindExactCall(table, matched.substr(1));
  }
  if (!IsListedPrefix(table, matched)) return nullptr;
  return FindLongestPrefix(table, matched);
}

void CheckFound(const CountryTable& table, const CallsignResult& result, const std::string& typed) {
  auto where = [&] { return Quoted(typed) + " as " + Quoted(result.Matched) + " of " + Quoted(result.EntityName); };
  Require(result.Entity >= 0 && static_cast<std::size_t>(result.Entity) < table.Entities.size(),
          "a found call's entity exists", where);
  const CountryEntity& entity = table.Entities[static_cast<std::size_t>(result.Entity)];
  Require(
      result.EntityName == entity.Name && result.PrimaryPrefix == entity.PrimaryPrefix && result.Dxcc == entity.Dxcc,
      "a found call carries its entity's name, primary prefix and DXCC mark", where);
  bool way = result.How == CallResolution::ExactCall || result.How == CallResolution::LongestPrefix ||
             result.How == CallResolution::LocationPrefix || result.How == CallResolution::CallAreaDigit;
  Require(way, "a found call was found by an entry", where);
  const CountryEntry* entry = NamedEntry(table, result);
  Require(entry != nullptr && entry->Entity == result.Entity, "a found call names a listed entry of its entity", where);
  std::string_view text = EntryText(table, *entry);
  bool exact = result.How == CallResolution::ExactCall;
  Require(exact ? result.Searched == text : std::string_view(result.Searched).starts_with(text),
          "the looked-up text is the exact call, or begins with the prefix", where);

  std::string continent = entry->Continent[0] ? std::string(entry->Continent, 2) : entity.Continent;
  int cqZone = entry->CqZone ? entry->CqZone : entity.CqZone;
  int ituZone = entry->ItuZone ? entry->ItuZone : entity.ItuZone;
  double latitude = entity.Latitude;
  double longitude = entity.Longitude;
  double utcOffset = entity.UtcOffset;
  bool ownPosition = false;
  if (entry->Extra >= 0) {
    const CountryEntryExtra& extra = table.Extras[static_cast<std::size_t>(entry->Extra)];
    if (extra.HasPosition) {
      latitude = extra.Latitude;
      longitude = extra.Longitude;
      ownPosition = true;
    }
    if (extra.HasUtcOffset) utcOffset = extra.UtcOffset;
  }
  Require(result.Continent == continent && result.CqZone == cqZone && result.ItuZone == ituZone &&
              SameDouble(result.Latitude, latitude) && SameDouble(result.Longitude, longitude) &&
              SameDouble(result.UtcOffset, utcOffset) && result.OwnPosition == ownPosition,
          "a found call has its entry's overrides over its entity's values", where);
  const std::string& located = result.Located;
  Require(std::all_of(located.begin(), located.end(), [](char c) { return IsCapital(c) || IsDigit(c); }),
          "a found call's place is one call without slashes", [&] { return where() + " at " + Quoted(located); });
}

void CheckNotFound(const CallsignResult& result, const std::string& typed) {
  bool way = result.How == CallResolution::NoMatch || result.How == CallResolution::MaritimeMobile ||
             result.How == CallResolution::AeronauticalMobile;
  Require(way && result.Entity == -1 && result.EntityName.empty() && result.Matched.empty() && result.Located.empty(),
          "a call without a country carries nothing of an entity", [&] { return Quoted(typed); });
}

// Stored rows as the lookup reads them: 5 characters, blank-padded.
std::vector<BeamEntry> StoredRows(const CountryTable& table) {
  std::vector<BeamEntry> rows;
  const std::size_t most = 8;
  for (const auto* entries : {&table.Prefixes, &table.ExactCalls}) {
    std::size_t step = std::max<std::size_t>(1, entries->size() / most);
    for (std::size_t i = 0; i < entries->size() && rows.size() < 2 * most; i += step) {
      std::string prefix(EntryText(table, (*entries)[i]).substr(0, 5));
      prefix.resize(5, ' ');
      BeamEntry row;
      row.Prefix = prefix;
      row.Place = std::string(45, ' ');
      rows.push_back(row);
    }
  }
  return rows;
}

void CheckStoredRow(const CountryTable& table, const CallsignResult& result, const std::vector<BeamEntry>& rows) {
  auto where = [&] { return Quoted(result.Call) + " at " + Quoted(result.Located); };
  StoredRowChoice choice = ChooseStoredRow(table, result, rows);
  if (choice.Way == StoredRowWay::None) return;
  Require(result.Found && choice.Row < rows.size(), "the chosen row is one of the rows given", where);
  std::string_view stored = rows[choice.Row].Prefix;
  stored = stored.substr(0, stored.find_last_not_of(' ') + 1);
  std::string_view located = result.Located;
  if (choice.Way == StoredRowWay::Prefix) {
    Require(located.starts_with(stored), "a stored prefix that answers begins the call's place",
            [&] { return where() + " by " + Quoted(stored); });
  } else {
    CallArea area = CallAreaOf(located);
    CallArea storedArea = CallAreaOf(stored);
    Require(area.Has && storedArea.Has && area.Digit == storedArea.Digit && area.After.starts_with(storedArea.After),
            "a stored call area that answers has the call's digit and letters",
            [&] { return where() + " by " + Quoted(stored); });
  }
  std::vector<BeamEntry> kept;
  for (const BeamEntry& row : rows)
    if (MayAnswerCallsign(row.Prefix, result.Call)) kept.push_back(row);
  StoredRowChoice keptChoice = ChooseStoredRow(table, result, kept);
  bool same = keptChoice.Way == choice.Way && keptChoice.Row < kept.size() &&
              kept[keptChoice.Row].Prefix == rows[choice.Row].Prefix;
  Require(same, "the rows kept for the typed text choose as all rows do",
          [&] { return where() + " by " + Quoted(stored); });
  std::string line = DescribeStoredAnswer(result, choice.Way, stored, table.Version);
  Require(IsPlainLine(line), "the line is at most 78 printable characters", [&] { return Quoted(line); });
}

void CheckCall(const CountryTable& table, const std::string& typed, const std::vector<BeamEntry>& rows) {
  CallsignResult result = ResolveCallsign(table, typed);
  if (result.Found) CheckFound(table, result, typed);
  else CheckNotFound(result, typed);
  std::string line = DescribeResolution(result, table.Version);
  Require(IsPlainLine(line), "the line is at most 78 printable characters", [&] { return Quoted(line); });
  CheckStoredRow(table, result, rows);
}

void CheckCalls(const CountryTable& table) {
  std::vector<BeamEntry> rows = StoredRows(table);
  static const char* const fixedCalls[] = {"DJ1ABC",
                                           "dj1abc",
                                           " W1AW ",
                                           "W1AW/KG4",
                                           "W1AW/KG4/P",
                                           "KH6XX/W0",
                                           "W1AW/6",
                                           "DL1ABC/OE2",
                                           "F/DJ1ABC",
                                           "9M2AB/6",
                                           "3Y0X/P",
                                           "N2NL/MM",
                                           "DL1ABC/AM",
                                           "VER20230502",
                                           "",
                                           "/",
                                           "//6",
                                           "A/B/C/D/E",
                                           "1/2/3",
                                           "VE3ABCDEFGHIJKLMNOPQ",
                                           "VE3ABCDEFGHIJKLMNOPQR",
                                           "DL1 ABC"};
  for (const char* call : fixedCalls) CheckCall(table, call, rows);
  // A spread of the entries, so that a long file costs no more than a short one.
  const std::size_t most = 8;
  for (const auto* entries : {&table.Prefixes, &table.ExactCalls}) {
    std::size_t step = std::max<std::size_t>(1, entries->size() / most);
    for (std::size_t i = 0; i < entries->size(); i += step) {
      std::string text(EntryText(table, (*entries)[i]));
      for (const std::string& call :
           {text, text + "1AB/P", text + "/6", "DL1ABC/" + text, "F/" + text + "/MM", text + "/" + text})
        CheckCall(table, call, rows);
    }
  }
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CountryFileLoad load = ParseCountryFile(input);
  RequireSameLoad(load, ParseCountryFile(input), "parsing the same text twice gives the same table", input);
  RequireSameLoad(load, ParseCountryFile(WithLineEnds(input, "\r\n")), "CR LF line ends give the same table", input);
  RequireSameLoad(load, ParseCountryFile(WithLineEnds(input, "\r")), "CR line ends give the same table", input);
  CheckTable(load, input);
  CheckCalls(load.Table);
  return 0;
}
