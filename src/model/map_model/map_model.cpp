/*
 * Builds the model of a map centred on a station and derives from it what is drawn: ground and
 * light at a point, range rings, shores, borders, graticule and paths. MakeMapModelFor must come
 * first, since it sets the projection centre, the world and the subsolar point that the other
 * functions read; places are then added and projected at once. Lines on the globe become lists of
 * points in degrees, which AddLine projects and splits. Map distances are fractions of the
 * distance from centre to rim.
 */
#include "model/map_model/map_model.h"

#include <cmath>

#include "model/geo/sun_position.h"
#include "model/map_model/world.h"
#include "model/records/prefix_file.h"
#include "model/records/record_fields.h"

namespace tarvek {

namespace {

// How far apart two neighbouring points of a line may lie on the map before
// the line is broken between them: a tenth of the rim's distance.
constexpr double LongestStep = 0.1;

// Adds the points of a line on the globe to lines, broken where they jump.
void AddLine(const AzimuthalCentre& centre, const std::vector<GeoPosition>& points, std::vector<MapLine>& lines) {
  MapLine line;
  for (const GeoPosition& position : points) {
    MapPoint point = ProjectAzimuthal(centre, position);
    // The jump is measured on the map, not on the globe. The point after a jump starts the next
    // line, and a piece of a single point is dropped, as it has no length to draw.
    if (!line.empty() && std::hypot(point.X - line.back().X, point.Y - line.back().Y) > LongestStep) {
      if (line.size() > 1) lines.push_back(std::move(line));
      line.clear();
    }
    line.push_back(point);
  }
  if (line.size() > 1) lines.push_back(std::move(line));
}

}  // namespace

MapModel MakeMapModel(const GeoPosition& station, const WorldData& world, RangeUnit unit,
                      std::optional<std::chrono::sys_seconds> moment) {
  return MakeMapModelFor(PrepareListStation(station), world, unit, moment);
}

MapModel MakeMapModelFor(const ListStation& station, const WorldData& world, RangeUnit unit,
                         std::optional<std::chrono::sys_seconds> moment) {
  MapModel model;
  model.Station = station.Position;
  model.List = station;
  model.Centre = PrepareAzimuthal(station.Position);
  // Only the address is kept, so the world must outlive the model and its copies.
  model.World = &world;
  model.Unit = unit;
  model.Moment = moment;
  if (moment) model.Subsolar = SubsolarPoint(*moment);
  return model;
}

void AddMapPlace(MapModel& model, const std::string& prefix, const std::string& place, const GeoPosition& position) {
  // The bearing and range come from model.List and the point from model.Centre; both were prepared
  // from the same station, so they agree.
  AddMapPlace(model, ListPlace{prefix, place, position, ListBearingAndRange(model.List, position)});
}

void AddMapPlace(MapModel& model, const ListPlace& place) {
  MapPlace added;
  added.Prefix = TrimTrailingBlanks(place.Prefix);
  added.Place = TrimTrailingBlanks(place.Place);
  added.Position = place.Position;
  added.Beam = place.Beam;
  added.Point = ProjectAzimuthal(model.Centre, place.Position);
  model.Places.push_back(std::move(added));
}

int AddPrefixFilePlaces(MapModel& model, const std::filesystem::path& path) {
  // Places already added stay in the model if the read then fails.
  return ReadPrefixFile(path, [&model](const PrefixRecord& record, std::int64_t, std::int64_t) {
    AddMapPlace(model, record.Prefix, record.Place, FromWestLongitude(record.Latitude, record.Longitude));
    return true;
  });
}

LightKind LightAt(const MapModel& model, const GeoPosition& place) {
  if (!model.Subsolar) return LightKind::Day;
  double altitude = SunAltitude(place, *model.Subsolar);
  if (altitude >= SunriseAltitude) return LightKind::Day;
  // Both limits belong to the lighter side: exactly -6 is still grey line, and so is -3.
  return altitude >= -6 ? LightKind::GreyLine : LightKind::Night;
}

Surface SurfaceAt(const MapModel& model, MapPoint point) {
  Surface surface;
  std::optional<GeoPosition> place = UnprojectAzimuthal(model.Centre, point);
  // No place means the point is off the disc; the default Surface already says Outside and Day.
  if (!place) return surface;
  surface.Ground = IsLand(*model.World, *place) ? GroundKind::Land : GroundKind::Sea;
  surface.Light = LightAt(model, *place);
  return surface;
}

namespace {

double DistanceOfFigure(RangeUnit unit, int figure) {
  return DistanceOfMiles(unit == RangeUnit::Miles ? figure : figure / KilometresPerMile);
}

// Rings every step of the unit out to (not at) the distance last.
std::vector<MapRing> RingsEvery(RangeUnit unit, int step, double last) {
  std::vector<MapRing> rings;
  // The step must be positive or the loop would not end. Each distance is worked out afresh from
  // the whole figure, so no rounding error builds up from ring to ring.
  for (int figure = step;; figure += step) {
    double distance = DistanceOfFigure(unit, figure);
    if (distance >= last) break;
    rings.push_back({distance, figure});
  }
  return rings;
}

}  // namespace

std::vector<MapRing> RangeRings(RangeUnit unit) { return RingsEvery(unit, unit == RangeUnit::Miles ? 2500 : 5000, 1); }

// With a radius of 30 pixels, 2500 miles is about a fifth of the way to the rim, some 6 pixels, so
// the step doubles once to 5000 miles, some 12 pixels. Rings then stop short of 1 - 1.5 / 30 =
// 0.95. A radius of zero would divide by zero there, hence the plain limit of 1.
std::vector<MapRing> RangeRingsFor(RangeUnit unit, double discRadius) {
  int step = unit == RangeUnit::Miles ? 2500 : 5000;
  // Four times the first step is more than half the rim's distance: one ring at most.
  for (int times = 0; times < 2 && DistanceOfFigure(unit, step) * discRadius < RingSpacingPixels; ++times) step *= 2;
  return RingsEvery(unit, step, discRadius > 0 ? 1 - 1.5 / discRadius : 1);
}

namespace {

std::vector<MapLine> ProjectedPieces(const MapModel& model, const std::vector<ShoreLine>& pieces) {
  std::vector<MapLine> lines;
  std::vector<GeoPosition> points;
  for (const ShoreLine& shore : pieces) {
    points.clear();
    // Shore points are in hundredths of a degree: 5250 becomes 52.5.
    for (const ShorePoint& point : shore) points.push_back({point.Latitude / 100.0, point.Longitude / 100.0});
    AddLine(model.Centre, points, lines);
  }
  return lines;
}

}  // namespace

std::vector<MapLine> ProjectedShores(const MapModel& model) { return ProjectedPieces(model, model.World->Shores); }

std::vector<MapLine> ProjectedBorders(const MapModel& model) { return ProjectedPieces(model, model.World->Borders); }

void AddProjectedLine(const AzimuthalCentre& centre, const std::vector<GeoPosition>& points,
                      std::vector<MapLine>& lines) {
  AddLine(centre, points, lines);
}

std::vector<MapLine> Graticule(const MapModel& model, double stepDegrees) {
  return Graticule(model, stepDegrees, stepDegrees);
}

std::vector<MapLine> Graticule(const MapModel& model, double meridianStep, double parallelStep) {
  std::vector<MapLine> lines;
  std::vector<GeoPosition> points;
  // Stops before 180, which is the same meridian as -180 and would be drawn twice. Both steps must
  // be positive.
  for (double longitude = -180; longitude < 180; longitude += meridianStep) {
    points.clear();
    for (double latitude = -90; latitude <= 90; latitude += 1) points.push_back({latitude, longitude});
    AddLine(model.Centre, points, lines);
  }
  // Counted from the pole, the parallels include the equator only if parallelStep divides 90.
  for (double latitude = -90 + parallelStep; latitude < 90; latitude += parallelStep) {
    points.clear();
    for (double longitude = -180; longitude <= 180; longitude += 1) points.push_back({latitude, longitude});
    AddLine(model.Centre, points, lines);
  }
  return lines;
}

std::vector<MapLine> Graticule(const MapModel& model, double meridianStep, double parallelStep, double meridianReach) {
  std::vector<MapLine> lines;
  std::vector<GeoPosition> points;
  for (double longitude = -180; longitude < 180; longitude += meridianStep) {
    points.clear();
    for (double latitude = -meridianReach; latitude < meridianReach; latitude += 1) {
      points.push_back({latitude, longitude});
    }
    // The end is added by itself so that the line reaches it exactly even when whole degrees miss
    // it: a reach of 60.25 gives points up to 59.75, then 60.25.
    points.push_back({meridianReach, longitude});
    AddLine(model.Centre, points, lines);
  }
  for (double latitude = 0; latitude < 90; latitude += parallelStep) {
    for (double sign : {1.0, -1.0}) {
      // The equator has no southern twin. With a parallelStep of 90 it is the only parallel.
      if (latitude == 0 && sign < 0) continue;
      points.clear();
      for (double longitude = -180; longitude <= 180; longitude += 1) points.push_back({sign * latitude, longitude});
      AddLine(model.Centre, points, lines);
    }
  }
  return lines;
}

PathKind PathKindOf(const MapModel& model, const MapPlace& place) {
  // Comes first, so that the two comparisons below see only usable positions.
  if (!model.List.Finite || !IsOnTheGlobe(place.Position)) return PathKind::NoAnswer;
  if (IsStationItself(model.List, place.Position)) return PathKind::StationItself;
  if (IsStationsAntipode(model.List, place.Position)) return PathKind::Antipode;
  return PathKind::Directions;
}

MapPaths PathsTo(const MapPlace& place) {
  MapPaths paths;
  // X comes before Y because bearings run clockwise from north, which is up: a place at (0.3, 0)
  // has bearing 90.
  double bearing = std::atan2(place.Point.X, place.Point.Y) * 180 / 3.14159265358979323846;
  paths.Short = {MapPoint{}, place.Point};
  // The whole rim stands for the antipode, so the long path leaves the map on one side and comes
  // back on the other. For the place at (0.3, 0) it runs from the centre to (-1, 0), then from (1,
  // 0) to the place: 1.7 against 0.3 for the short path, together the full circle of 2.
  paths.LongFromCentre = {MapPoint{}, PointAt(bearing + 180, 1)};
  paths.LongToPlace = {PointAt(bearing, 1), place.Point};
  return paths;
}

}  // namespace tarvek
