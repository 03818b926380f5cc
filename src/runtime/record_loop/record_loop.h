// The record loop: one run over the prefix location file, each record's
// bearing and range handed at once to an output.
#pragma once

#include <functional>
#include <string>

#include "model/list_rows/beam_entry.h"
#include "model/records/prefix_file.h"
#include "model/records/station_file.h"

namespace tarvek {

enum class LoopAnswer { GoOn, ReturnToMenu };

// An output takes one row at a time (and the run's station) and says
// whether the run goes on.
using RecordOutput = std::function<LoopAnswer(const BeamEntry&, const RunStation&)>;

// What an output does instead when the file holds no whole record.
using EmptyFileOutput = std::function<void(const RunStation&)>;

// What an output does once the files are open, before the first record
// (and before EmptyFileOutput): the lookup asks for its prefix here.
using RunStartOutput = std::function<void(const RunStation&)>;

// An output's three parts; Start and WhenEmpty may be left empty.
struct RecordLoopOutput {
  RunStartOutput Start;
  RecordOutput Each;
  EmptyFileOutput WhenEmpty;
};

// Runs over the prefix location file in record order; stops when the output
// answers ReturnToMenu or the records run out. A station file that is
// missing, short or without a position on the globe is refused first: no
// file is opened or created and no output is called. A prefix file without a
// whole record calls no output, only whenEmpty (when given). Returns what the
// reading of the station file found; all files are closed on return.
StationFileState RunRecordLoop(const RecordOutput& output, const EmptyFileOutput& whenEmpty = nullptr);
StationFileState RunRecordLoop(const RecordLoopOutput& output);

// The prefix location file a run reads: "QTH.DAT" in the current directory,
// or, when there is none, the one installed beside the programs.
std::string PrefixFilePath();

}  // namespace tarvek
