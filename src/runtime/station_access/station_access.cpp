/*
 * Opens the station file and judges its first record. Both ways of opening end in the same look at
 * the file, and neither closes it: that is left to the caller.
 */
#include "runtime/station_access/station_access.h"

#include "runtime/console/console.h"

namespace tarvek {

namespace {

// Reads record 1 of the open station file and says whether it can serve.
StationReading LookAtOpenStationFile(int fileNumber) {
  // A file too short for one record is not read; empty input lets ReadStationBytes name the state.
  if (FileLength(fileNumber) < StationRecordLength) return ReadStationBytes({});
  StationRecordBytes bytes{};
  ReadRecord(fileNumber, 1, bytes);
  return ReadStationBytes(bytes);
}

}  // namespace

StationReading OpenStationFile(int fileNumber) {
  OpenRecordFile(StationFileName, fileNumber, StationRecordLength);
  return LookAtOpenStationFile(fileNumber);
}

StationReading ReadStationFile(int fileNumber) {
  // With no file there is nothing to look at, and a default reading goes back.
  if (!OpenExistingRecordFile(StationFileName, fileNumber, StationRecordLength)) return {};
  return LookAtOpenStationFile(fileNumber);
}

void WriteStationRecord(int fileNumber, const StationRecord& record) {
  StationRecordBytes bytes = EncodeStationRecord(record);
  WriteRecord(fileNumber, bytes);
}

}  // namespace tarvek
