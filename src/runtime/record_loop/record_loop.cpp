#include "runtime/record_loop/record_loop.h"

#include "model/records/plain_file.h"
#include "model/records/prefix_file.h"
#include "runtime/console/console.h"
#include "runtime/console/console_events.h"
#include "runtime/station_access/station_access.h"

namespace tarvek {

namespace {

constexpr int StationFileNumber = 2;
constexpr int PrefixFileNumber = 3;

// Closes the run's files however the run ends.
struct CloseFilesAtEnd {
  ~CloseFilesAtEnd() {
    try {
      CloseFile();
    } catch (...) {
      // A failing close while the run is already ending for another reason
      // must not hide that reason.
    }
  }
};

}  // namespace

std::string PrefixFilePath() { return FindDataFile(PrefixFileName, InstalledDataDirectory()).string(); }

StationFileState RunRecordLoop(const RecordOutput& output, const EmptyFileOutput& whenEmpty) {
  return RunRecordLoop(RecordLoopOutput{nullptr, output, whenEmpty});
}

StationFileState RunRecordLoop(const RecordLoopOutput& output) {
  CloseFilesAtEnd closeFiles;
  StationReading reading = ReadStationFile(StationFileNumber);
  if (reading.State != StationFileState::Usable) return reading.State;
  RunStation station = PrepareRunStation(reading.Record);

  OpenRecordFile(PrefixFilePath(), PrefixFileNumber, PrefixRecordLength);
  BeamEntry entry;
  entry.RecordCount = FileLength(PrefixFileNumber) / PrefixRecordLength;
  if (output.Start) output.Start(station);
  if (entry.RecordCount == 0 && output.WhenEmpty) output.WhenEmpty(station);
  PrefixRecordBytes bytes{};
  for (std::int64_t number = 1; number <= entry.RecordCount; ++number) {
    // An output that shows nothing for many records makes no console call
    // that would notice Ctrl+C or a signal; the run looks for itself.
    NoticeEvents();
    ReadRecord(PrefixFileNumber, number, bytes);
    FillBeamEntry(entry, bytes, station.Position);
    entry.RecordNumber = number;
    if (output.Each(entry, station) == LoopAnswer::ReturnToMenu) break;
  }
  CloseFile();
  return StationFileState::Usable;
}

}  // namespace tarvek
