/*
 * Turns a stored record, as raw bytes or already parsed, into a heading-list row: texts and
 * east-positive position first, then the figures computed from that position and the prepared
 * station.
 */
#include "model/list_rows/beam_entry.h"

namespace tarvek {

RunStation PrepareRunStation(const StationRecord& record) {
  return {record, PrepareListStation(FromWestLongitude(record.Latitude, record.Longitude))};
}

void ComputeBeamEntry(BeamEntry& entry, const ListStation& station) {
  BearingAndRange result = ListBearingAndRange(station, entry.Position);
  entry.Bearing = result.Bearing;
  entry.Range = result.Range;
  // Taken from the exact miles, since Range has already lost its fraction.
  entry.Kilometres = WholeKilometres(result.Miles);
  entry.Miles = result.Miles;
}

// RecordNumber and RecordCount are not touched here, so a reused entry keeps its old ones until
// they are set elsewhere.
void FillBeamEntry(BeamEntry& entry, std::span<const std::uint8_t, PrefixRecordLength> bytes,
                   const ListStation& station) {
  entry.Prefix.assign(reinterpret_cast<const char*>(bytes.data()), PrefixWidth);
  entry.Place.assign(reinterpret_cast<const char*>(bytes.data()) + PrefixWidth, PlaceWidth);
  entry.Position = FromWestLongitude(PrefixLatitude(bytes), PrefixLongitude(bytes));
  ComputeBeamEntry(entry, station);
}

void FillBeamEntry(BeamEntry& entry, const PrefixRecord& record, const ListStation& station) {
  entry.Prefix = record.Prefix;
  entry.Place = record.Place;
  entry.Position = FromWestLongitude(record.Latitude, record.Longitude);
  ComputeBeamEntry(entry, station);
}

}  // namespace tarvek
