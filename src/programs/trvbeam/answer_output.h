// trvbeam's answers written out, a WHAT at a time as they are answered:
// aligned text for people and screen readers, CSV (RFC 4180) for
// spreadsheets, JSON for programs.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/country/country_file.h"
#include "model/geo/range_unit.h"
#include "model/list_rows/beam_entry.h"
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
  bool CallsignColumns = false;                  // text: the call's columns (CALL, COUNTRY, ANSWERED BY)
  // Text: each column's width in code points; empty: the widths the lines
  // themselves need (FormatAnswers only).
  std::vector<std::size_t> Widths;
};

// The text form's column widths for settings, from the data files and not
// from the answer, so that each line can be written as it is answered: the
// prefixes and places of rows (QTH.DAT), and for callsign columns the
// country file's names and prefixes (countries, when one was read) and the
// longest call asked (at most 20); the figures by their largest values; the
// header's words when it is shown.
std::vector<std::size_t> TextColumnWidths(const OutputSettings& settings, std::span<const BeamEntry> rows,
                                          const CountryTable* countries, std::size_t longestCall);

// The output written as it is answered: BeginAnswers first (CSV's header
// row, JSON's opening bracket, text's header line), then AnswerLines for the
// lines of each WHAT as they come, then EndAnswers. Text needs Widths.
struct AnswerWriter {
  OutputSettings Settings;
  bool AnyLine = false;
};
std::string BeginAnswers(AnswerWriter& writer);
std::string AnswerLines(AnswerWriter& writer, const std::vector<AnswerLine>& lines);
std::string EndAnswers(AnswerWriter& writer);

// The whole output for the lines at once, in UTF-8 (the files' PC
// characters as their glyphs): text with one line a place in columns two
// blanks apart; CSV with a header row and CR LF line ends; one JSON array of
// objects. Text without Widths is as wide as these lines need; its call
// columns stand when a line is a callsign's.
std::string FormatAnswers(const std::vector<AnswerLine>& lines, const OutputSettings& settings);

}  // namespace tarvek
