// The station file through the console: the start-up's reading, a run's reading
// and trvsetup's write, each a failure the console reports when the system
// refuses it.
#pragma once

#include "model/records/station_file.h"

namespace tarvek {

// The start-up's reading: opens the station file as fileNumber, created empty
// when missing (as trvsetup will fill it), and reads record 1 when there is
// one. Never Missing; the file stays open.
StationReading OpenStationFile(int fileNumber);

// A listing's reading: opens the station file as fileNumber without creating it
// and reads record 1. The file stays open unless it is Missing.
StationReading ReadStationFile(int fileNumber);

// Writes the record at the current record of the open station file (record 1
// right after opening); bytes after it are left as they are.
void WriteStationRecord(int fileNumber, const StationRecord& record);

}  // namespace tarvek
