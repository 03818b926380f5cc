#include "model/map_model/map_model.h"

#include <cmath>

#include "model/geo/sun_position.h"
#include "model/map_model/world.h"

namespace tarvek {

namespace {

// How far apart two neighbouring points of a line may lie on the map before
// the line is broken between them: a tenth of the rim's distance.
constexpr double LongestStep = 0.1;

std::string WithoutTrailingBlanks(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Adds the points of a line on the globe to lines, broken where they jump.
void AddLine(const AzimuthalCentre& centre, const std::vector<GeoPosition>& points, std::vector<MapLine>& lines) {
  MapLine line;
  for (const GeoPosition& position : points) {
    MapPoint point = ProjectAzimuthal(centre, position);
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
  MapModel model;
  model.Station = station;
  model.List = PrepareListStation(station);
  model.Centre = PrepareAzimuthal(station);
  model.World = &world;
  model.Unit = unit;
  model.Moment = moment;
  if (moment) model.Subsolar = SubsolarPoint(*moment);
  return model;
}

void AddMapPlace(MapModel& model, const std::string& prefix, const std::string& place, const GeoPosition& position) {
  MapPlace added;
  added.Prefix = WithoutTrailingBlanks(prefix);
  added.Place = WithoutTrailingBlanks(place);
  added.Position = position;
  added.Beam = ListBearingAndRange(model.List, position);
  added.Point = ProjectAzimuthal(model.Centre, position);
  model.Places.push_back(std::move(added));
}

LightKind LightAt(const MapModel& model, const GeoPosition& place) {
  if (!model.Subsolar) return LightKind::Day;
  double altitude = SunAltitude(place, *model.Subsolar);
  if (altitude >= SunriseAltitude) return LightKind::Day;
  return altitude >= -6 ? LightKind::GreyLine : LightKind::Night;
}

Surface SurfaceAt(const MapModel& model, MapPoint point) {
  Surface surface;
  std::optional<GeoPosition> place = UnprojectAzimuthal(model.Centre, point);
  if (!place) return surface;
  surface.Ground = IsLand(*model.World, *place) ? GroundKind::Land : GroundKind::Sea;
  surface.Light = LightAt(model, *place);
  return surface;
}

std::vector<MapRing> RangeRings(RangeUnit unit) {
  std::vector<MapRing> rings;
  int step = unit == RangeUnit::Miles ? 2500 : 5000;
  for (int figure = step;; figure += step) {
    double miles = unit == RangeUnit::Miles ? figure : figure / KilometresPerMile;
    double distance = DistanceOfMiles(miles);
    if (distance >= 1) break;
    rings.push_back({distance, figure});
  }
  return rings;
}

std::vector<MapLine> ProjectedShores(const MapModel& model) {
  std::vector<MapLine> lines;
  std::vector<GeoPosition> points;
  for (const ShoreLine& shore : model.World->Shores) {
    points.clear();
    for (const ShorePoint& point : shore) points.push_back({point.Latitude / 100.0, point.Longitude / 100.0});
    AddLine(model.Centre, points, lines);
  }
  return lines;
}

std::vector<MapLine> Graticule(const MapModel& model, double stepDegrees) {
  std::vector<MapLine> lines;
  std::vector<GeoPosition> points;
  for (double longitude = -180; longitude < 180; longitude += stepDegrees) {
    points.clear();
    for (double latitude = -90; latitude <= 90; latitude += 1) points.push_back({latitude, longitude});
    AddLine(model.Centre, points, lines);
  }
  for (double latitude = -90 + stepDegrees; latitude < 90; latitude += stepDegrees) {
    points.clear();
    for (double longitude = -180; longitude <= 180; longitude += 1) points.push_back({latitude, longitude});
    AddLine(model.Centre, points, lines);
  }
  return lines;
}

PathKind PathKindOf(const MapModel& model, const MapPlace& place) {
  if (!model.List.Finite || !IsOnTheGlobe(place.Position)) return PathKind::NoAnswer;
  if (IsStationItself(model.List, place.Position)) return PathKind::StationItself;
  if (IsStationsAntipode(model.List, place.Position)) return PathKind::Antipode;
  return PathKind::Directions;
}

MapPaths PathsTo(const MapPlace& place) {
  MapPaths paths;
  double bearing = std::atan2(place.Point.X, place.Point.Y) * 180 / 3.14159265358979323846;
  paths.Short = {MapPoint{}, place.Point};
  paths.LongFromCentre = {MapPoint{}, PointAt(bearing + 180, 1)};
  paths.LongToPlace = {PointAt(bearing, 1), place.Point};
  return paths;
}

}  // namespace tarvek
