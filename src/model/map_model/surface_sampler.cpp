#include "model/map_model/surface_sampler.h"

#include <cmath>
#include <numbers>

#include "model/geo/sun_position.h"

namespace tarvek {

namespace {

constexpr int TableSteps = 4096;
constexpr double Radian = std::numbers::pi / 180;

void UnitVector(const GeoPosition& place, double out[3]) {
  double latitude = place.Latitude * Radian;
  double longitude = place.Longitude * Radian;
  out[0] = std::cos(latitude) * std::cos(longitude);
  out[1] = std::cos(latitude) * std::sin(longitude);
  out[2] = std::sin(latitude);
}

// The index of the grid's nearest node along one axis: value in nodes from
// the first, clamped to the axis.
int NearestNode(double value, int count) {
  if (!(value >= 0)) return 0;
  int node = static_cast<int>(value + 0.5);
  return node < count ? node : count - 1;
}

}  // namespace

namespace {

inline double Atan2(double y, double x) {
  double ax = std::fabs(x);
  double ay = std::fabs(y);
  if (ax == 0 && ay == 0) return 0;
  bool steep = ay > ax;
  double t = steep ? ax / ay : ay / ax;
  double t2 = t * t;
  // Abramowitz and Stegun 4.4.49: the arctangent on [0, 1] to 2e-8.
  double angle =
      t * (1 + t2 * (-0.3333314528 +
                     t2 * (0.1999355085 +
                           t2 * (-0.1420889944 +
                                 t2 * (0.1065626393 +
                                       t2 * (-0.0752896400 +
                                             t2 * (0.0429096138 + t2 * (-0.0161657367 + t2 * 0.0028662257))))))));
  if (steep) angle = std::numbers::pi / 2 - angle;
  if (x < 0) angle = std::numbers::pi - angle;
  return y < 0 ? -angle : angle;
}

}  // namespace

double FastAtan2(double y, double x) { return Atan2(y, x); }

SurfaceSampler PrepareSurfaceSampler(const MapModel& model) {
  SurfaceSampler sampler;
  sampler.World = model.World;
  double latitude = model.Station.Latitude * Radian;
  double longitude = model.Station.Longitude * Radian;
  UnitVector(model.Station, sampler.Centre);
  sampler.East[0] = -std::sin(longitude);
  sampler.East[1] = std::cos(longitude);
  sampler.East[2] = 0;
  sampler.North[0] = -std::sin(latitude) * std::cos(longitude);
  sampler.North[1] = -std::sin(latitude) * std::sin(longitude);
  sampler.North[2] = std::cos(latitude);
  if (model.Subsolar) {
    sampler.HasSun = true;
    UnitVector(*model.Subsolar, sampler.Sun);
    sampler.DaySine = std::sin(SunriseAltitude * Radian);
    sampler.GreyLineSine = std::sin(-6 * Radian);
  }
  sampler.SinArc.resize(TableSteps + 2);
  sampler.CosArc.resize(TableSteps + 2);
  for (int i = 0; i <= TableSteps + 1; ++i) {
    double arc = std::numbers::pi * i / TableSteps;
    sampler.SinArc[static_cast<std::size_t>(i)] = std::sin(arc);
    sampler.CosArc[static_cast<std::size_t>(i)] = std::cos(arc);
  }
  return sampler;
}

namespace {

inline Surface Sample(const SurfaceSampler& sampler, MapPoint point) {
  Surface surface;
  double distance = std::sqrt(point.X * point.X + point.Y * point.Y);
  if (distance > 1) return surface;
  // The arc's sine and cosine from the table, between its two nearest steps.
  double at = distance * TableSteps;
  int step = static_cast<int>(at);
  double within = at - step;
  auto index = static_cast<std::size_t>(step);
  double sinArc = sampler.SinArc[index] + (sampler.SinArc[index + 1] - sampler.SinArc[index]) * within;
  double cosArc = sampler.CosArc[index] + (sampler.CosArc[index + 1] - sampler.CosArc[index]) * within;
  // The place: the centre turned through the arc along the course.
  double east = distance > 0 ? point.X / distance * sinArc : 0;
  double north = distance > 0 ? point.Y / distance * sinArc : 0;
  double place[3];
  for (int i = 0; i < 3; ++i) place[i] = cosArc * sampler.Centre[i] + east * sampler.East[i] + north * sampler.North[i];

  // Latitude and longitude of the place, as the grid needs them: the
  // nearest node's row and column.
  const WorldData& world = *sampler.World;
  double across = std::sqrt(place[0] * place[0] + place[1] * place[1]);
  double latitude = Atan2(place[2], across) / Radian;
  double longitude = Atan2(place[1], place[0]) / Radian;
  int row = NearestNode((90 - latitude) / world.StepDegrees, world.Rows);
  int column = NearestNode((longitude + 180) / world.StepDegrees, world.Columns);
  surface.Ground = world.LandNode(row, column) ? GroundKind::Land : GroundKind::Sea;
  if (sampler.HasSun) {
    // The sine of the Sun's altitude is the cosine of the arc to the point under it.
    double sunSine = place[0] * sampler.Sun[0] + place[1] * sampler.Sun[1] + place[2] * sampler.Sun[2];
    surface.Light = sunSine >= sampler.DaySine        ? LightKind::Day
                    : sunSine >= sampler.GreyLineSine ? LightKind::GreyLine
                                                      : LightKind::Night;
  }
  return surface;
}

}  // namespace

Surface SampleSurface(const SurfaceSampler& sampler, MapPoint point) { return Sample(sampler, point); }

void SampleRow(const SurfaceSampler& sampler, double y, double firstX, double stepX, int count, Surface* out) {
  for (int i = 0; i < count; ++i) out[i] = Sample(sampler, {firstX + i * stepX, y});
}

}  // namespace tarvek
