/*
 * Keeps the station as one fixed-layout record: text in bytes 0 to 81, then doubles at 82 and 90.
 * MakeStationRecord fits entered values to the fields, the encoder and decoder convert them, and
 * both ways of opening the file end in the same look at record 1. The text widths appear in all
 * three conversions and must change together.
 */
#include "records/station_file.h"

#include <cmath>

#include "console/console.h"
#include "records/record_fields.h"

StationRecordBytes EncodeStationRecord(const StationRecord& record) {
  StationRecordBytes bytes{};
  std::span<std::uint8_t> all(bytes);
  PutTextField(all.subspan(0, 25), record.Name);
  PutTextField(all.subspan(25, 10), record.Callsign);
  PutTextField(all.subspan(35, 20), record.City);
  PutTextField(all.subspan(55, 2), record.State);
  PutTextField(all.subspan(57, 25), record.Country);
  PutDoubleField(all.subspan<82, 8>(), record.Latitude);
  PutDoubleField(all.subspan<90, 8>(), record.Longitude);
  return bytes;
}

StationRecord DecodeStationRecord(std::span<const std::uint8_t, StationRecordLength> bytes) {
  StationRecord record;
  record.Name = GetTextField(bytes.subspan(0, 25));
  record.Callsign = GetTextField(bytes.subspan(25, 10));
  record.City = GetTextField(bytes.subspan(35, 20));
  record.State = GetTextField(bytes.subspan(55, 2));
  record.Country = GetTextField(bytes.subspan(57, 25));
  record.Latitude = GetDoubleField(bytes.subspan<82, 8>());
  record.Longitude = GetDoubleField(bytes.subspan<90, 8>());
  return record;
}

StationRecord MakeStationRecord(const std::string& name, const std::string& callsign, const std::string& city,
                                const std::string& state, const std::string& country, float latitude, float longitude) {
  StationRecord record;
  record.Name = FitField(name, 25);
  record.Callsign = FitField(callsign, 10);
  record.City = FitField(city, 20);
  record.State = FitField(state, 2);
  record.Country = FitField(country, 25);
  // Widening a float is exact, so casting back to float gives the same value: 41.93 is held as
  // about 41.9300003, not as the double nearest 41.93.
  record.Latitude = static_cast<double>(latitude);
  record.Longitude = static_cast<double>(longitude);
  return record;
}

void WriteStationRecord(int fileNumber, const StationRecord& record) {
  StationRecordBytes bytes = EncodeStationRecord(record);
  WriteRecord(fileNumber, bytes);
}

bool HasPosition(const StationRecord& record) {
  // Written so that a NaN, which fails every comparison, fails the test.
  return std::isfinite(record.Latitude) && std::isfinite(record.Longitude) && record.Latitude >= -90 &&
         record.Latitude <= 90 && record.Longitude >= -180 && record.Longitude <= 180;
}

namespace {

// Reads record 1 of the open station file and says whether it can serve.
StationReading LookAtOpenStationFile(int fileNumber) {
  StationReading reading;
  // Tested before the read, so an empty or short file gives NoRecord without ReadRecord being
  // called, and Record keeps its defaults.
  if (FileLength(fileNumber) < StationRecordLength) {
    reading.State = StationFileState::NoRecord;
    return reading;
  }
  StationRecordBytes bytes{};
  ReadRecord(fileNumber, 1, bytes);
  reading.Record = DecodeStationRecord(bytes);
  // Record is filled in either way: with a latitude of 91 the state is NoPosition, but the name
  // and place are still there for the caller.
  reading.State = HasPosition(reading.Record) ? StationFileState::Usable : StationFileState::NoPosition;
  return reading;
}

}  // namespace

StationReading OpenStationFile(int fileNumber) {
  OpenRecordFile(StationFileName, fileNumber, StationRecordLength);
  return LookAtOpenStationFile(fileNumber);
}

StationReading ReadStationFile(int fileNumber) {
  // When the open fails, the result is a default StationReading and nothing is read from the file
  // number.
  if (!OpenExistingRecordFile(StationFileName, fileNumber, StationRecordLength)) return {};
  return LookAtOpenStationFile(fileNumber);
}
