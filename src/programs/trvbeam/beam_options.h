// trvbeam's command line: what to answer, from which station, in which form.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/geo/range_unit.h"

namespace tarvek {

enum class AnswerFormat { Text, Csv, Json };

struct BeamOptions {
  std::vector<std::string> Whats;      // none: every prefix of QTH.DAT
  std::optional<std::string> Station;  // --station as given; none: TRVMAIN.CFG
  AnswerFormat Format = AnswerFormat::Text;
  RangeUnit Unit = RangeUnit::Miles;
  bool Sun = false;                           // --sun, or --date
  std::optional<std::chrono::sys_days> Date;  // none: today (UTC)
  bool Local = false;                         // --local: the local times at both ends
  std::optional<std::string> Turn;            // --turn or --turn-long WHAT
  bool TurnLong = false;
  // --spots: spots of a DX cluster node, or of standard input ("-").
  bool Spots = false;
  std::optional<std::string> Cluster;   // --cluster HOST:PORT, or "-"; none: CLUSTER.CFG
  std::optional<std::string> In;        // --in SECTOR
  std::optional<std::string> BandText;  // --band BAND
  std::optional<std::string> Filter;    // --filter TEXT, as the spots page's filter
  std::optional<long long> Count;       // --count N: stop after N spots
};

// Reads the arguments (without the program's name) and TARVEK_UNITS's value
// (null when unset; an option wins) into options: "" when they are right,
// else the line that says what is wrong. An option's value may follow it or
// stand after "=" (--format=csv); "--" ends the options.
std::string ParseBeamOptions(const std::vector<std::string>& arguments, const char* unitsVariable,
                             BeamOptions& options);

// The same for trvbeam's main: -1 when it is to answer; else the status to
// end with, once --help or --version has been written to out or what is
// wrong to err, as every program's command line is answered.
int ReadBeamOptions(const std::vector<std::string>& arguments, const char* unitsVariable, BeamOptions& options,
                    std::FILE* out, std::FILE* err);

}  // namespace tarvek
