// The ground and light of many points of the map, for a raster: what
// SurfaceAt tells of each, computed from vectors on the globe prepared once
// (no projection back to degrees but the one the land grid needs, and the
// Sun's altitude as a dot product), so that a large page's millions of
// pixels take a few tens of milliseconds.
#pragma once

#include <vector>

#include "model/map_model/map_model.h"

namespace tarvek {

struct SurfaceSampler {
  const WorldData* World = nullptr;
  // The centre and the directions east and north from it, as unit vectors
  // (x towards 0 E on the equator, y towards 90 E, z to the North Pole).
  double Centre[3] = {0, 0, 1};
  double East[3] = {0, 1, 0};
  double North[3] = {-1, 0, 0};
  bool HasSun = false;
  double Sun[3] = {0, 0, 0};   // the subsolar point
  double DaySine = 0;          // the sine of the sunrise's altitude, 0.833 degrees below the horizon
  double GreyLineSine = 0;     // the sine of 6 degrees below the horizon (negative)
  std::vector<double> SinArc;  // sin and cos of the arc at TableSteps + 1 even distances from 0 to 1
  std::vector<double> CosArc;
};

SurfaceSampler PrepareSurfaceSampler(const MapModel& model);

// The angle of (x, y) from the x axis in radians, -pi to pi, as std::atan2
// gives it to within 3e-8 and in a few nanoseconds.
double FastAtan2(double y, double x);

// What the map shows at the point, as SurfaceAt tells it (but where the
// place lies within a few millionths of a degree of the edge between two
// nodes of the land grid).
Surface SampleSurface(const SurfaceSampler& sampler, MapPoint point);

// The points of a row of pixels: count of them from (firstX, y), stepX apart.
void SampleRow(const SurfaceSampler& sampler, double y, double firstX, double stepX, int count, Surface* out);

}  // namespace tarvek
