// trvbeam's answers: each WHAT answered over the rows of QTH.DAT as the
// lookup page answers it, one line a place, with both paths and, when asked
// for, the sun times.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/answer/callsign_lookup.h"
#include "model/answer/lookup_answer.h"
#include "model/geo/long_path.h"
#include "model/geo/sun_times.h"
#include "model/list_rows/beam_entry.h"

namespace tarvek {

// One place of an answer.
struct AnswerLine {
  std::string Query;  // the WHAT it answers, as given ("" for the whole list)
  BeamEntry Row;      // prefix and place as stored, the list's bearing and range
  BothPaths Paths;
  std::optional<CallsignAnswer> Callsign;  // the WHAT was answered as a callsign
  SunTimes PlaceSun;                       // when the sun times were asked for
  SunTimes StationSun;
};

// What one WHAT gave: its places, or why there is none.
struct WhatAnswer {
  std::string What;
  std::vector<AnswerLine> Lines;
  std::string NothingFound;  // one line that names the WHAT, when Lines is empty
};

// What every WHAT of a run is answered against: the station prepared once,
// the rows of QTH.DAT in file order computed from it, and the country file,
// found by FindCountryFile and read at the first callsign, then kept for the
// run (a caller may also read it ahead into Country).
struct AnswerSources {
  ListStation Station;
  std::vector<BeamEntry> Rows;
  std::function<std::filesystem::path()> FindCountryFile;
  std::optional<CountryFileReading> Country;
};

// The run's country file: found and read the first time, then the same.
const CountryFileReading& RunCountryFile(AnswerSources& sources);

// Answers what: a prefix beginning, a callsign (through RunCountryFile), a
// bearing or a sector; the empty text answers every row. With sunDate, the
// sun times of that UTC day. Each call costs the rows' comparison and the
// call's own resolution, so that answering calls one by one, as they come,
// is as cheap as answering them together.
WhatAnswer AnswerWhat(const std::string& what, AnswerSources& sources, std::optional<std::chrono::sys_days> sunDate);

// Whether what would be answered as a callsign: no stored prefix begins
// with it, and it is no bearing, no sector and not empty. Known before any
// answer, from QTH.DAT alone.
bool AnsweredAsCallsign(const std::string& what, const AnswerSources& sources);

}  // namespace tarvek
