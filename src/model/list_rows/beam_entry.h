// A row of the heading list: a record of QTH.DAT as stored, with the list's
// bearing and range from the station, made the same way by every program.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/geo/geo_position.h"
#include "model/geo/great_circle.h"
#include "model/geo/range_unit.h"
#include "model/records/prefix_file.h"
#include "model/records/station_file.h"

namespace tarvek {

// One computed row, as every output receives it.
struct BeamEntry {
  std::string Prefix;    // 5 characters as stored
  std::string Place;     // 45 characters as stored
  int Bearing = 0;       // degrees east of north, 0 to 359
  int Range = 0;         // statute miles
  int Kilometres = 0;    // the same distance in whole kilometres (WholeKilometres)
  double Miles = 0;      // the distance exactly, as the bearing and range were computed
  GeoPosition Position;  // where the place is (longitude east positive)
  std::int64_t RecordNumber = 0;
  std::int64_t RecordCount = 0;
};

// The station of a run: its record as the station file holds it (the
// printed listing names it) and its position prepared once for the run's
// bearings and ranges.
struct RunStation {
  StationRecord Record;
  ListStation Position;
};

// The station of a record: its position turned east positive and prepared.
RunStation PrepareRunStation(const StationRecord& record);

// The entry's bearing, range and kilometres from the station, by the list's
// own computation, for the Position it holds.
void ComputeBeamEntry(BeamEntry& entry, const ListStation& station);

// A record's texts and position into entry (reusing its strings), then its
// figures: the row the engine hands on.
void FillBeamEntry(BeamEntry& entry, std::span<const std::uint8_t, PrefixRecordLength> bytes,
                   const ListStation& station);
void FillBeamEntry(BeamEntry& entry, const PrefixRecord& record, const ListStation& station);

}  // namespace tarvek
