// A sector of bearings: the beam's width round one bearing, or the arc from
// one bearing clockwise to another, on the short or the long path; which
// places lie in it, and in which order from its first bearing.
#pragma once

#include <optional>

#include "model/geo/great_circle.h"

namespace tarvek {

// How far a small Yagi's beam reaches either side of its bearing: its
// half-power width.
inline constexpr int BeamHalfWidth = 30;

struct BearingSector {
  int First = 0;          // whole degrees, 0 to 359: the sector runs clockwise from here
  int Last = 0;           // to here, both included (First == Last: that one bearing)
  bool LongPath = false;  // the places whose long-path bearing lies in it
  friend bool operator==(const BearingSector&, const BearingSector&) = default;
};

// The beam's width round a bearing (0 to 359): 270 is 240 to 300, 0 is 330
// to 30.
BearingSector SectorAround(int bearing, bool longPath);

// Whether a bearing (0 to 359) lies in the sector.
bool InSector(const BearingSector& sector, int bearing);

// Where a place seen from the station stands in the sector: how many
// degrees clockwise from its first bearing its bearing lies (the long path's
// for a long-path sector), or nothing when it lies outside. shortBearing is
// the list's bearing of the place (ListBearingAndRange). The station itself
// and a place that is no position on the globe have no direction and lie in
// no sector; the antipode, where every direction leads, lies where the
// bearing its row shows (0) puts it, so that a sector's rows show bearings
// of that sector.
std::optional<int> PlaceInSector(const BearingSector& sector, const ListStation& station, const GeoPosition& place,
                                 int shortBearing);

}  // namespace tarvek
