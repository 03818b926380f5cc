#include "model/geo/long_path.h"

#include <cmath>

namespace tarvek {

using namespace long_path_constants;

BothPaths LongPathOf(const BearingAndRange& shortPath, PathKind kind) {
  BothPaths paths;
  paths.Kind = kind;
  if (kind == PathKind::Directions || kind == PathKind::Antipode) {
    // The antipode, where every direction leads, shows the bearing its row
    // shows (0) and the long path's as every row's, that plus 180: the
    // figure by which a long-path sector takes it.
    paths.ShortBearing = shortPath.Bearing;
    paths.LongBearing = (shortPath.Bearing + 180) % 360;
  }
  // The station itself has no bearing either way. Each way's miles and
  // kilometres are its exact length with the fraction dropped, as the list's
  // range is: the long way the whole circle less the short way's exact
  // length, the antipode's half the circle both ways.
  double longMiles = kind == PathKind::Antipode ? shortPath.Miles : FullCircleMilesExactly - shortPath.Miles;
  paths.ShortMiles = shortPath.Range;
  paths.LongMiles = static_cast<int>(std::floor(longMiles));
  paths.ShortKilometres = WholeKilometres(shortPath.Miles);
  paths.LongKilometres = WholeKilometres(longMiles);
  return paths;
}

BothPaths ComputeBothPaths(const ListStation& station, const GeoPosition& place) {
  return ComputeBothPaths(station, place, ListBearingAndRange(station, place));
}

BothPaths ComputeBothPaths(const ListStation& station, const GeoPosition& place, const BearingAndRange& shortPath) {
  // A place beyond a pole (a hand-made QTH.DAT may hold one) has no path to
  // show, nor a bearing worth turning an antenna to; a longitude beyond 180
  // degrees is the same meridian as its turn back.
  if (!station.Finite || !IsOnTheGlobe(place)) return {};
  PathKind kind = IsStationItself(station, place)      ? PathKind::StationItself
                  : IsStationsAntipode(station, place) ? PathKind::Antipode
                                                       : PathKind::Directions;
  return LongPathOf(shortPath, kind);
}

BothPaths ComputeBothPaths(const GeoPosition& station, const GeoPosition& place) {
  return ComputeBothPaths(PrepareListStation(station), place);
}

}  // namespace tarvek
