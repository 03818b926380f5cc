// Fuzzes the station and prefix records through the bearing and range
// computation, as the beam engine runs them, under AddressSanitizer and UBSan
// (any undefined behaviour, a float-to-int conversion out of range included,
// ends the run).
//
// Input: 98 bytes of a station record, then up to 16 prefix records of 66
// bytes (missing bytes are zeros, so there is always one).
//
// Invariants:
// - decoding keeps every byte: texts at their widths (25, 10, 20, 2, 25 and
//   5, 45), and encoding the decoded record gives the same bytes back; the
//   positions read straight from a prefix record's bytes are the decoded ones;
// - every Bearing is 0 to 359 and every Range 0 to 12441;
// - the station prepared once gives what the computation from the four
//   positions gives;
// - a position that is no finite number gives Bearing 0 and Range 0, and so
//   does the station's own position;
// - the range does not depend on which end is the station.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "model/geo/geo_position.h"
#include "model/geo/great_circle.h"
#include "model/records/prefix_file.h"
#include "model/records/station_file.h"
#include "tests/support/file_positions.h"

namespace tarvek {

namespace {

constexpr std::size_t MostPrefixRecords = 16;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Positions(double stationLatitude, double stationLongitude, double latitude, double longitude) {
  char text[160];
  std::snprintf(text, sizeof text, "station %a %a (%.17g %.17g), place %a %a (%.17g %.17g)", stationLatitude,
                stationLongitude, stationLatitude, stationLongitude, latitude, longitude, latitude, longitude);
  return text;
}

std::string ResultText(const BearingAndRange& result) {
  return "Bearing " + std::to_string(result.Bearing) + ", Range " + std::to_string(result.Range);
}

StationRecord CheckStationRecord(const StationRecordBytes& bytes) {
  StationRecord record = DecodeStationRecord(bytes);
  Require(record.Name.size() == 25 && record.Callsign.size() == 10 && record.City.size() == 20 &&
              record.State.size() == 2 && record.Country.size() == 25,
          "station texts keep their widths");
  Require(EncodeStationRecord(record) == bytes, "a decoded station record encodes to the same bytes");
  return record;
}

PrefixRecord CheckPrefixRecord(const PrefixRecordBytes& bytes) {
  PrefixRecord record = DecodePrefixRecord(bytes);
  Require(record.Prefix.size() == PrefixWidth && record.Place.size() == PlaceWidth, "prefix texts keep their widths");
  Require(EncodePrefixRecord(record) == bytes, "a decoded prefix record encodes to the same bytes");
  Require(SameBits(PrefixLatitude(bytes), record.Latitude) && SameBits(PrefixLongitude(bytes), record.Longitude),
          "the positions read from the bytes are the decoded ones");
  return record;
}

void CheckBeam(const StationRecord& station, const ListStation& prepared, double latitude, double longitude) {
  auto where = [&] { return Positions(station.Latitude, station.Longitude, latitude, longitude); };
  BearingAndRange result = ListBearingAndRange(prepared, FromWestLongitude(latitude, longitude));
  Require(result.Bearing >= 0 && result.Bearing <= 359, "Bearing is 0 to 359",
          [&] { return where() + ": " + ResultText(result); });
  Require(result.Range >= 0 && result.Range <= 12441, "Range is 0 to 12441",
          [&] { return where() + ": " + ResultText(result); });
  Require(BeamBetweenFilePositions(station.Latitude, station.Longitude, latitude, longitude) == result,
          "the prepared station computes as the four positions do", where);

  bool finite = std::isfinite(station.Latitude) && std::isfinite(station.Longitude) && std::isfinite(latitude) &&
                std::isfinite(longitude);
  if (!finite || !IsOnTheGlobe(FromWestLongitude(latitude, longitude))) {
    Require(result == BearingAndRange{0, 0}, "a place that is no number or off the globe gives 0 and 0",
            [&] { return where() + ": " + ResultText(result); });
    return;
  }
  // A station off the globe is refused before any list is made: what the
  // formula gives from it is only held to its ranges above.
  if (!IsOnTheGlobe(FromWestLongitude(station.Latitude, station.Longitude))) return;
  BearingAndRange back = BeamBetweenFilePositions(latitude, longitude, station.Latitude, station.Longitude);
  Require(back.Range == result.Range, "the range is the same from either end",
          [&] { return where() + ": " + ResultText(result) + ", back " + ResultText(back); });
}

}  // namespace

}  // namespace tarvek

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  StationRecordBytes stationBytes{};
  if (!input.empty())
    std::memcpy(stationBytes.data(), input.data(), std::min<std::size_t>(input.size(), StationRecordLength));
  StationRecord station = CheckStationRecord(stationBytes);
  ListStation prepared = PrepareListStation(FromWestLongitude(station.Latitude, station.Longitude));

  if (std::isfinite(station.Latitude) && std::isfinite(station.Longitude)) {
    BearingAndRange self = ListBearingAndRange(prepared, FromWestLongitude(station.Latitude, station.Longitude));
    Require(self == BearingAndRange{0, 0}, "the station's own position gives 0 and 0", [&] {
      return Positions(station.Latitude, station.Longitude, station.Latitude, station.Longitude) + ": " +
             ResultText(self);
    });
  }

  std::span<const std::uint8_t> rest =
      input.size() > StationRecordLength ? input.subspan(StationRecordLength) : std::span<const std::uint8_t>{};
  std::size_t records = std::min(MostPrefixRecords,
                                 std::max<std::size_t>(1, (rest.size() + PrefixRecordLength - 1) / PrefixRecordLength));
  for (std::size_t i = 0; i < records; ++i) {
    PrefixRecordBytes prefixBytes{};
    std::size_t offset = i * PrefixRecordLength;
    if (offset < rest.size()) {
      std::memcpy(prefixBytes.data(), rest.data() + offset,
                  std::min<std::size_t>(rest.size() - offset, PrefixRecordLength));
    }
    PrefixRecord prefix = CheckPrefixRecord(prefixBytes);
    CheckBeam(station, prepared, prefix.Latitude, prefix.Longitude);
  }
  return 0;
}
