// The map of the world seen from the station, as both its renderers draw
// it: land and water, day, night and the grey line, the range rings, the
// graticule, the shorelines, the borders and the places, on the azimuthal equidistant
// projection centred on the station.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/geo/azimuthal.h"
#include "model/geo/great_circle.h"
#include "model/geo/long_path.h"
#include "model/geo/range_unit.h"
#include "model/list_rows/list_place.h"
#include "model/records/world_file.h"

namespace tarvek {

// A place on the map: its prefix and name as QTH.DAT keeps them (trailing
// blanks removed), its position, the list's bearing and range to it, and its
// point.
struct MapPlace : ListPlace {
  MapPoint Point;
};

struct MapModel {
  GeoPosition Station;
  ListStation List;
  AzimuthalCentre Centre;
  const WorldData* World = nullptr;
  RangeUnit Unit = RangeUnit::Miles;
  // Where the Sun stands overhead at the moment the map shows day and night
  // for; without one the map has no time of day.
  std::optional<GeoPosition> Subsolar;
  std::optional<std::chrono::sys_seconds> Moment;
  std::vector<MapPlace> Places;
};

MapModel MakeMapModel(const GeoPosition& station, const WorldData& world, RangeUnit unit,
                      std::optional<std::chrono::sys_seconds> moment);
// The same for a station already prepared for the list's bearings.
MapModel MakeMapModelFor(const ListStation& station, const WorldData& world, RangeUnit unit,
                         std::optional<std::chrono::sys_seconds> moment);

// Adds a place (texts as stored; their trailing blanks are dropped).
void AddMapPlace(MapModel& model, const std::string& prefix, const std::string& place, const GeoPosition& position);
// Adds a place with the bearing and range its row was given from the map's station.
void AddMapPlace(MapModel& model, const ListPlace& place);

// Adds every record of the prefix location file at path, in file order.
// 0, or the errno of the failure as ReadPrefixFile gives it.
int AddPrefixFilePlaces(MapModel& model, const std::filesystem::path& path);

enum class GroundKind { Outside, Sea, Land };
enum class LightKind { Day, GreyLine, Night };

// What the map shows at a point: outside the disc, or land or sea, in the
// light of the moment: day from sunrise to sunset as the sun times give them
// (the Sun's centre above SunriseAltitude, 0.833 degrees below the
// horizon), the grey line from there to 6 degrees below it, night beyond.
// Day everywhere on a map without a moment.
struct Surface {
  GroundKind Ground = GroundKind::Outside;
  LightKind Light = LightKind::Day;
};
Surface SurfaceAt(const MapModel& model, MapPoint point);
LightKind LightAt(const MapModel& model, const GeoPosition& place);

// The range rings: every 2500 miles, or 5000 km, inside the rim; each with
// its distance from the centre and its figure in the map's unit.
struct MapRing {
  double Distance = 0;
  int Figure = 0;
};
std::vector<MapRing> RangeRings(RangeUnit unit);

// The range rings of a disc discRadius pixels from centre to rim: every
// 2500 miles (5000 km) where those stand at least about 10 pixels apart,
// else every 5000 or 10,000 miles (10,000 or 20,000 km), the first step
// that does; a ring within a pixel and a half of the rim is left to the rim.
inline constexpr double RingSpacingPixels = 9.5;
std::vector<MapRing> RangeRingsFor(RangeUnit unit, double discRadius);

// Lines on the map as points, each line broken where it would jump across
// the disc (near the antipode a short step on the globe is a long one on the
// map, from one side of the rim to the other).
using MapLine = std::vector<MapPoint>;
std::vector<MapLine> ProjectedShores(const MapModel& model);
// The country borders on land (none when the world file has none).
std::vector<MapLine> ProjectedBorders(const MapModel& model);
// Adds a line of points on the globe to lines, projected and broken where it jumps.
void AddProjectedLine(const AzimuthalCentre& centre, const std::vector<GeoPosition>& points,
                      std::vector<MapLine>& lines);
// Meridians and parallels every stepDegrees, the poles left out of the parallels.
std::vector<MapLine> Graticule(const MapModel& model, double stepDegrees);
// Meridians every meridianStep degrees from 180 W, parallels every parallelStep from the south pole.
std::vector<MapLine> Graticule(const MapModel& model, double meridianStep, double parallelStep);
// The same with the parallels at whole multiples of parallelStep from the
// equator and the meridians only between the latitudes -meridianReach and
// meridianReach (short of the poles, where they crowd together).
std::vector<MapLine> Graticule(const MapModel& model, double meridianStep, double parallelStep, double meridianReach);

// A place's two ways round: the short path from the centre to it; the long
// path from the centre the other way to the rim, and on from the rim on the
// place's side to the place.
struct MapPaths {
  MapLine Short;
  MapLine LongFromCentre;
  MapLine LongToPlace;
};
MapPaths PathsTo(const MapPlace& place);

// Whether the place has its two paths, or is the station itself or its
// antipode, where no one direction leads, or is no position on the globe.
PathKind PathKindOf(const MapModel& model, const MapPlace& place);

}  // namespace tarvek
