// Both ways round the great circle from the station to a place: the short
// path of the beam list, the long path behind it, each in miles and km.
#pragma once

#include "model/geo/great_circle.h"
#include "model/geo/range_unit.h"

namespace tarvek {

namespace long_path_constants {
// Half the globe in the list's own arithmetic: what ListBearingAndRange gives for the
// antipode, with its constants in its order of operations (12441 miles).
inline constexpr int HalfCircleMiles =
    static_cast<int>(((great_circle_constants::HalfTurn * great_circle_constants::MinutesPerDegree) *
                      great_circle_constants::DegreesPerRadian) *
                     great_circle_constants::MilesPerNauticalMile);
// Half the globe and the whole circle before the fraction is dropped
// (12441.58 and 24883.16 miles): the long path's exact length is the whole
// circle less the short path's, its miles that with the fraction dropped
// (24883 from the station itself; short and long together make 24882 or
// 24883 miles, by the fractions of the two).
inline constexpr double HalfCircleMilesExactly =
    ((great_circle_constants::HalfTurn * great_circle_constants::MinutesPerDegree) *
     great_circle_constants::DegreesPerRadian) *
    great_circle_constants::MilesPerNauticalMile;
inline constexpr double FullCircleMilesExactly = 2 * HalfCircleMilesExactly;
}  // namespace long_path_constants

enum class PathKind {
  NoAnswer,       // a position is not a number: nothing to show
  StationItself,  // the place is where the station is (IsStationItself): no direction
  Antipode,       // the place is the station's antipode: every direction is a long path
  Directions,     // a short path and a long path, each with its own bearing
};

struct BothPaths {
  PathKind Kind = PathKind::NoAnswer;
  int ShortBearing = 0;     // whole degrees east of north, 0 to 359, as the list shows it
  int ShortMiles = 0;       // whole statute miles, as the list shows them
  int ShortKilometres = 0;  // the distance in whole kilometres (WholeKilometres)
  int LongBearing = 0;      // ShortBearing + 180, 0 to 359 (the antipode's 180; the station itself's 0)
  int LongMiles = 0;        // the whole circle's exact length less the short path's, in whole miles
  int LongKilometres = 0;   // the whole circle's exact length less the short path's, in whole kilometres
  friend bool operator==(const BothPaths&, const BothPaths&) = default;
};

// Both paths from a short path that ListBearingAndRange gave for finite
// positions, of a place that is the station itself (IsStationItself), its
// antipode (IsStationsAntipode), or any other (Directions), which keeps its
// bearing however near either point it lies.
BothPaths LongPathOf(const BearingAndRange& shortPath, PathKind kind);

// Both paths from the station to a place, by ListBearingAndRange.
BothPaths ComputeBothPaths(const ListStation& station, const GeoPosition& place);
// The same from the short path ListBearingAndRange already gave for them
// (a row's figures): nothing is computed again.
BothPaths ComputeBothPaths(const ListStation& station, const GeoPosition& place, const BearingAndRange& shortPath);
BothPaths ComputeBothPaths(const GeoPosition& station, const GeoPosition& place);

}  // namespace tarvek
