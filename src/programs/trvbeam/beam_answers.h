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

// Answers what over rows (QTH.DAT in file order, each computed from
// station): a prefix beginning, a callsign (through the country file that
// countryFile finds, asked for only then), a bearing or a sector; the empty
// text answers every row. With sunDate, the sun times of that UTC day.
WhatAnswer AnswerWhat(const std::string& what, const std::vector<BeamEntry>& rows, const ListStation& station,
                      const std::function<std::filesystem::path()>& countryFile,
                      std::optional<std::chrono::sys_days> sunDate);

}  // namespace tarvek
