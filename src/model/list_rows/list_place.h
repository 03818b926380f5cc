// One place as the list names it: the record that the lookup's one place,
// the callsign's answer, the map's places and the map screen share.
#pragma once

#include <string>

#include "model/geo/geo_position.h"
#include "model/geo/great_circle.h"
#include "model/list_rows/beam_entry.h"

namespace tarvek {

// Its prefix and place (as QTH.DAT stores them, or as the map shows them
// with the trailing blanks dropped), where it is, and the list's bearing and
// range to it from the run's station, computed once.
struct ListPlace {
  std::string Prefix;
  std::string Place;
  GeoPosition Position;
  BearingAndRange Beam;
};

// The place of a row, with the figures the row was given.
inline ListPlace PlaceOfRow(const BeamEntry& row) {
  return {row.Prefix, row.Place, row.Position, {row.Bearing, row.Range, row.Miles}};
}

}  // namespace tarvek
