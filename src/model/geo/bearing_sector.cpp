/*
 * Builds beam sectors and places bearings in them by counting degrees clockwise from the first
 * bearing, so a sector across north needs no case of its own.
 */
#include "model/geo/bearing_sector.h"

#include <cmath>

namespace tarvek {

namespace {

// The remainder keeps its sign in C++, hence the added turn: from 330 to 10 gives -320, then 40.
int Clockwise(int from, int to) { return ((to - from) % 360 + 360) % 360; }

}  // namespace

BearingSector SectorAround(int bearing, bool longPath) {
  // The first bearing is bearing less the half width: 10 gives 340 to 40.
  return {Clockwise(BeamHalfWidth, bearing), (bearing + BeamHalfWidth) % 360, longPath};
}

bool InSector(const BearingSector& sector, int bearing) {
  return Clockwise(sector.First, bearing) <= Clockwise(sector.First, sector.Last);
}

std::optional<int> PlaceInSector(const BearingSector& sector, const ListStation& station, const GeoPosition& place,
                                 int shortBearing) {
  // As the one-place page takes it: beyond a pole, or no number, is no place.
  if (!station.Finite || !IsOnTheGlobe(place)) return std::nullopt;
  if (IsStationItself(station, place)) return std::nullopt;
  int bearing = sector.LongPath ? (shortBearing + 180) % 360 : shortBearing;
  if (!InSector(sector, bearing)) return std::nullopt;
  return Clockwise(sector.First, bearing);
}

}  // namespace tarvek
