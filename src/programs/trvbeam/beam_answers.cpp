/*
 * Answers one typed WHAT with lines of bearings, or with a sentence that says why there are none.
 * AnswerWhat offers each stored row to the lookup and then finishes it, which can add sector rows
 * or a callsign's answer; LineFor turns a kept row into a line. The AnswerSources passed in is
 * shared by a run's calls, and RunCountryFile keeps the country file there once read.
 */
#include "programs/trvbeam/beam_answers.h"

#include <algorithm>

#include "model/records/record_fields.h"

namespace tarvek {

namespace {

AnswerLine LineFor(const std::string& what, const BeamEntry& row, const ListStation& station,
                   std::optional<std::chrono::sys_days> sunDate) {
  AnswerLine line;
  line.Query = what;
  line.Row = row;
  line.Paths = ComputeBothPaths(station, row.Position);
  if (sunDate) {
    line.PlaceSun = ComputeSunTimes(row.Position, *sunDate);
    line.StationSun = ComputeSunTimes(station.Position, *sunDate);
  }
  return line;
}

}  // namespace

const CountryFileReading& RunCountryFile(AnswerSources& sources) {
  // Calling an empty std::function throws, so without a finder the reader is given an empty path.
  // The reference returned points into sources and holds until Country is replaced.
  if (!sources.Country) {
    sources.Country = ReadCountryFileAt(sources.FindCountryFile ? sources.FindCountryFile() : std::filesystem::path());
  }
  return *sources.Country;
}

WhatAnswer AnswerWhat(const std::string& what, AnswerSources& sources, std::optional<std::chrono::sys_days> sunDate) {
  WhatAnswer answer;
  answer.What = what;
  const ListStation& station = sources.Station;
  LookupAnswer lookup = StartLookupAnswer(ReadLookupQuery(what), station);
  for (const BeamEntry& row : sources.Rows) {
    if (OfferLookupRow(lookup, row)) answer.Lines.push_back(LineFor(what, row, station, sunDate));
  }
  // The country file goes in as a callback, so a lookup that does not call it costs no read.
  LookupEnd end =
      FinishLookupAnswer(lookup, [&sources]() -> const CountryFileReading& { return RunCountryFile(sources); });
  for (const BeamEntry& row : end.SectorRows) answer.Lines.push_back(LineFor(what, row, station, sunDate));
  if (end.Callsign) {
    if (end.Callsign->HasRow) {
      AnswerLine line = LineFor(what, CallsignAnswerRow(*end.Callsign), station, sunDate);
      line.Callsign = end.Callsign;
      answer.Lines.push_back(std::move(line));
    } else {
      // The query as typed, then the reason whole (the lookup page's line
      // would cut the reason to keep a long call).
      answer.NothingFound = end.Callsign->Reason.empty() ? end.Callsign->Line : what + ": " + end.Callsign->Reason;
    }
  }
  // A callsign without a row has set its own reason above, and the second test keeps that from
  // being overwritten.
  if (answer.Lines.empty() && answer.NothingFound.empty()) {
    answer.NothingFound = what + ": " + (lookup.Query.Sector ? end.SectorHeading : "no prefix of QTH.DAT begins so");
  }
  return answer;
}

bool AnsweredAsCallsign(const std::string& what, const AnswerSources& sources) {
  LookupQuery query = ReadLookupQuery(what);
  if (query.Typed.empty() || query.Sector || query.Refused) return false;
  return std::none_of(sources.Rows.begin(), sources.Rows.end(),
                      [&query](const BeamEntry& row) { return PrefixMatches(row.Prefix, query.Typed); });
}

}  // namespace tarvek
