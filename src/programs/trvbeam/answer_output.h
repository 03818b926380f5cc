// trvbeam's answers written out: aligned text for people and screen
// readers, CSV (RFC 4180) for spreadsheets, JSON for programs.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/geo/range_unit.h"
#include "programs/trvbeam/beam_answers.h"
#include "programs/trvbeam/beam_options.h"
#include "programs/trvbeam/local_fields.h"

namespace tarvek {

struct OutputSettings {
  AnswerFormat Format = AnswerFormat::Text;
  RangeUnit Unit = RangeUnit::Miles;
  std::optional<std::chrono::sys_days> SunDate;  // the sun times' day, when they were asked for
  bool Header = false;                           // text: a header line first
  std::optional<LocalSettings> Local;            // --local: the time at both ends
};

// The whole output for the lines, in UTF-8 (the files' PC characters as
// their glyphs): text with one line a place in columns two blanks apart;
// CSV with a header row and CR LF line ends; one JSON array of objects.
std::string FormatAnswers(const std::vector<AnswerLine>& lines, const OutputSettings& settings);

}  // namespace tarvek
