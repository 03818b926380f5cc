#include "programs/trvbeam/beam_answers.h"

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

WhatAnswer AnswerWhat(const std::string& what, const std::vector<BeamEntry>& rows, const ListStation& station,
                      const std::function<std::filesystem::path()>& countryFile,
                      std::optional<std::chrono::sys_days> sunDate) {
  WhatAnswer answer;
  answer.What = what;
  LookupAnswer lookup = StartLookupAnswer(ReadLookupQuery(what), station);
  for (const BeamEntry& row : rows) {
    if (OfferLookupRow(lookup, row)) answer.Lines.push_back(LineFor(what, row, station, sunDate));
  }
  LookupEnd end = FinishLookupAnswer(lookup, countryFile);
  for (const BeamEntry& row : end.SectorRows) answer.Lines.push_back(LineFor(what, row, station, sunDate));
  if (end.Callsign) {
    if (end.Callsign->HasRow) {
      AnswerLine line = LineFor(what, CallsignAnswerRow(*end.Callsign), station, sunDate);
      line.Callsign = end.Callsign;
      answer.Lines.push_back(std::move(line));
    } else {
      // The line names the call, as the lookup page shows it.
      answer.NothingFound = end.Callsign->Line;
    }
  }
  if (answer.Lines.empty() && answer.NothingFound.empty()) {
    answer.NothingFound = what + ": " + (lookup.Query.Sector ? end.SectorHeading : "no prefix of QTH.DAT begins so");
  }
  return answer;
}

}  // namespace tarvek
