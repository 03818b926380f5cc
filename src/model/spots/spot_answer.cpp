/*
 * Sorts the QTH.DAT rows into one list per country-file entity, then answers each call from the
 * list of the entity it resolves to. PrepareSpotAnswerer must run first: it builds the
 * SpotAnswerer that AnswerSpotCall only reads. Without a usable country file both steps end early,
 * and every call gets the stored reason as its Line.
 */
#include "model/spots/spot_answer.h"

#include <algorithm>

#include "model/answer/callsign_lookup.h"
#include "model/answer/callsign_text.h"
#include "model/country/callsign.h"

namespace tarvek {

namespace {

// Small letters, inner blanks and the empty text all fail here, and a stored row that fails is
// left out of every entity's list.
bool IsCallText(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
  });
}

// The entities a stored prefix belongs to, as the callsign answer counts
// them: the entity (or entities) whose primary prefix it is, else the entity
// of the file's longest prefix that it begins with.
std::vector<int> EntitiesOfStoredPrefix(const CountryTable& table, std::string_view stored) {
  // Entities can share a primary prefix, so the result may hold several; it is empty when neither
  // search finds one.
  std::vector<int> entities;
  for (std::size_t i = 0; i < table.Entities.size(); ++i)
    if (table.Entities[i].PrimaryPrefix == stored) entities.push_back(static_cast<int>(i));
  if (!entities.empty()) return entities;
  if (const CountryEntry* entry = FindLongestPrefix(table, stored)) entities.push_back(entry->Entity);
  return entities;
}

}  // namespace

SpotAnswerer PrepareSpotAnswerer(CountryFileLoad load, const ListStation& station, std::vector<BeamEntry> rows,
                                 RangeUnit unit) {
  SpotAnswerer answerer;
  answerer.Station = station;
  answerer.Unit = unit;
  // An empty Error is taken as a missing file, any other text as a file that could not be used.
  if (!load.Ok) {
    answerer.CountryFileLine =
        load.Error.empty() ? DescribeMissingCountryFile() : DescribeUnusableCountryFile(load.Error);
    return answerer;
  }
  answerer.HaveCountryFile = true;
  answerer.Table = std::move(load.Table);
  // One list per entity, so an index into Table.Entities is also an index into RowsOfEntity.
  answerer.RowsOfEntity.resize(answerer.Table.Entities.size());
  for (BeamEntry& row : rows) {
    std::string_view stored = row.Prefix;
    // Cuts the padding: "W6  " becomes "W6". In an all-blank prefix the search gives npos, and
    // npos + 1 wraps to 0, leaving an empty text that the next test drops.
    stored = stored.substr(0, stored.find_last_not_of(' ') + 1);
    if (!IsCallText(stored)) continue;
    for (int entity : EntitiesOfStoredPrefix(answerer.Table, stored))
      answerer.RowsOfEntity[static_cast<std::size_t>(entity)].push_back(row);
  }
  return answerer;
}

SpotAnswer AnswerSpotCall(const SpotAnswerer& answerer, std::string_view call) {
  SpotAnswer spot;
  if (!answerer.HaveCountryFile) {
    spot.Line = answerer.CountryFileLine;
    return spot;
  }
  CallsignResult result = ResolveCallsign(answerer.Table, call);
  std::span<const BeamEntry> rows;
  // An unresolved call keeps an empty span, and AnswerCallsign still runs, because its Line is
  // what explains the failure.
  if (result.Found && result.Entity >= 0 && static_cast<std::size_t>(result.Entity) < answerer.RowsOfEntity.size())
    rows = answerer.RowsOfEntity[static_cast<std::size_t>(result.Entity)];
  CallsignAnswer answer = AnswerCallsign(call, answerer.Table, answerer.Station, rows);
  if (!answer.HasRow) {
    spot.Line = answer.Line;
    return spot;
  }
  spot.HasCountry = true;
  std::string_view prefix = answer.Prefix;
  spot.Prefix = prefix.substr(0, prefix.find_last_not_of(' ') + 1);
  std::string_view place = answer.Place;
  spot.Place = place.substr(0, place.find_last_not_of(' ') + 1);
  spot.Country = answer.Country;
  spot.Continent = answer.Continent;
  // Any byte that is not printable ASCII becomes '?', one for one, so the length stays as it was.
  for (char& c : spot.Continent)
    if (c < ' ' || c > '~') c = '?';
  spot.Position = answer.Position;
  spot.Paths = ComputeBothPaths(answerer.Station, answer.Position);
  // Paths keeps both units; only Range and LongRange follow the unit of the run.
  bool km = answerer.Unit == RangeUnit::Kilometres;
  spot.Range = km ? spot.Paths.ShortKilometres : spot.Paths.ShortMiles;
  spot.LongRange = km ? spot.Paths.LongKilometres : spot.Paths.LongMiles;
  spot.Line = answer.AnsweredBy;
  return spot;
}

}  // namespace tarvek
