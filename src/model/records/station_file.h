// The station file "TRVMAIN.CFG": record 1 of 98 bytes, who and where the station is.
// The rest of its story is told where it is used: runtime/station_access
// opens, reads and writes it through the console; programs/trvsetup asks
// for it; programs/trvmain/station_refusal refuses a listing when it cannot
// serve; programs/trvbeam/station_option takes --station instead of it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tarvek {

inline constexpr const char* StationFileName = "TRVMAIN.CFG";
inline constexpr int StationRecordLength = 98;

// Texts blank-padded to their widths; positions in decimal degrees,
// latitude north positive, longitude west positive.
struct StationRecord {
  std::string Name;      // 25
  std::string Callsign;  // 10
  std::string City;      // 20
  std::string State;     // 2
  std::string Country;   // 25
  double Latitude = 0;
  double Longitude = 0;
};

using StationRecordBytes = std::array<std::uint8_t, StationRecordLength>;

// The record's 98 bytes; texts cut or padded to their widths.
StationRecordBytes EncodeStationRecord(const StationRecord& record);

// The seven fields of 98 bytes, texts at full width.
StationRecord DecodeStationRecord(std::span<const std::uint8_t, StationRecordLength> bytes);

// A record from typed values: texts at any length, the two numbers in single
// precision, widened to double as they are stored.
StationRecord MakeStationRecord(const std::string& name, const std::string& callsign, const std::string& city,
                                const std::string& state, const std::string& country, float latitude, float longitude);

// What reading the station file found: a record that can serve, or why none can.
enum class StationFileState {
  Usable,
  Missing,     // no file of that name
  NoRecord,    // shorter than one record
  NoPosition,  // the position is no place on the globe
};

// True when the record's position is a place on the globe: both numbers
// finite, the latitude within -90 to 90 and the longitude within -180 to 180.
// Bearings from anything else would be meaningless.
bool HasPosition(const StationRecord& record);

struct StationReading {
  StationFileState State = StationFileState::Missing;
  StationRecord Record;  // record 1, when the file holds one
};

// What the first bytes of a station file say: NoRecord when fewer than a
// record, else record 1 and whether it can serve.
StationReading ReadStationBytes(std::span<const std::uint8_t> bytes);

// The station file at path loaded as a program without the console takes
// it: nothing is created. Error is the system's reason when the file is there
// but cannot be read (a directory, no permission); State is then Missing.
struct LoadedStation {
  StationReading Reading;
  std::string Error;
};
LoadedStation LoadStationFile(const std::filesystem::path& path);

// Why a program without the console cannot take its station from what was loaded,
// in one line that names the file and what to do ("TRVMAIN.CFG does not
// exist; start trvsetup to enter your station"); "" when it can.
std::string StationRefusalText(const LoadedStation& loaded);

}  // namespace tarvek
