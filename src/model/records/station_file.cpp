/*
 * Converts the 98-byte station record to and from its fields, and judges whether a loaded file can
 * supply a position. Loading reads at most one record, decodes it and checks its position; the
 * outcome is kept as a state, or as an error text when the file could not be read. The refusal
 * text is then made from that result alone, without touching the file again.
 */
#include "model/records/station_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/records/plain_file.h"
#include "model/records/record_fields.h"

namespace tarvek {

StationRecordBytes EncodeStationRecord(const StationRecord& record) {
  StationRecordBytes bytes{};
  std::span<std::uint8_t> all(bytes);
  PutTextField(all.subspan(0, 25), record.Name);
  PutTextField(all.subspan(25, 10), record.Callsign);
  PutTextField(all.subspan(35, 20), record.City);
  PutTextField(all.subspan(55, 2), record.State);
  PutTextField(all.subspan(57, 25), record.Country);
  // The text widths 25, 10, 20, 2 and 25 add up to 82, where the latitude starts; the longitude
  // follows at 90 and ends the record at 98. The decoder repeats these offsets and must change
  // with them.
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
  // Widening keeps the single-precision value and brings back no lost digits: 42.1 typed becomes
  // about 42.0999985 in the record.
  record.Latitude = static_cast<double>(latitude);
  record.Longitude = static_cast<double>(longitude);
  return record;
}

bool HasPosition(const StationRecord& record) {
  // Written so that a NaN, which fails every comparison, fails the test.
  return std::isfinite(record.Latitude) && std::isfinite(record.Longitude) && record.Latitude >= -90 &&
         record.Latitude <= 90 && record.Longitude >= -180 && record.Longitude <= 180;
}

StationReading ReadStationBytes(std::span<const std::uint8_t> bytes) {
  StationReading reading;
  // This test must precede first(), which requires that many bytes. An empty file and one of 97
  // bytes both end here, with the record left at its defaults.
  if (bytes.size() < static_cast<std::size_t>(StationRecordLength)) {
    reading.State = StationFileState::NoRecord;
    return reading;
  }
  reading.Record = DecodeStationRecord(bytes.first<StationRecordLength>());
  reading.State = HasPosition(reading.Record) ? StationFileState::Usable : StationFileState::NoPosition;
  return reading;
}

LoadedStation LoadStationFile(const std::filesystem::path& path) {
  LoadedStation loaded;
  std::vector<std::uint8_t> bytes;
  int error = ReadFileStart(path, StationRecordLength, bytes);
  // A missing file is no error here: the default state is already Missing and the error text stays
  // empty.
  if (error == ENOENT) return loaded;
  if (error != 0) {
    loaded.Error = ReadFailureText(error);
    return loaded;
  }
  loaded.Reading = ReadStationBytes(bytes);
  return loaded;
}

std::string StationRefusalText(const LoadedStation& loaded) {
  const std::string name = StationFileName;
  // The error comes first because the state is also Missing after a failed read, and the switch
  // would then say that an existing file does not exist.
  if (!loaded.Error.empty()) return name + ": " + loaded.Error;
  switch (loaded.Reading.State) {
    case StationFileState::Usable: return "";
    case StationFileState::Missing: return name + " does not exist; start trvsetup to enter your station";
    case StationFileState::NoRecord: return name + " holds no station; start trvsetup to enter it";
    case StationFileState::NoPosition: return name + " holds no valid position; start trvsetup to enter it";
  }
  return "";
}

}  // namespace tarvek
