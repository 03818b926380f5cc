#include "model/map_model/grid_fields.h"

#include <algorithm>
#include <cmath>

namespace tarvek {

MapFields GridFields(const MapModel& model) {
  MapFields fields;
  fields.Lines = Graticule(model, 20, 10);
  for (int east = 0; east < 18; ++east) {
    for (int north = 0; north < 18; ++north) {
      MapFieldName name;
      name.Name = {static_cast<char>('A' + east), static_cast<char>('A' + north)};
      name.Centre = {-90 + 10.0 * north + 5, -180 + 20.0 * east + 10};
      name.Point = ProjectAzimuthal(model.Centre, name.Centre);
      fields.Names.push_back(std::move(name));
    }
  }
  return fields;
}

}  // namespace tarvek

namespace tarvek {

std::vector<MapLine> GridFieldLines(const MapModel& model, double minDegrees) {
  constexpr double Pi = 3.14159265358979323846;
  double parallelStep = 10 * std::max(1.0, std::ceil(minDegrees / 10 - 1e-9));
  if (parallelStep > 90) parallelStep = 90;  // the equator alone
  // Meridians twice the distance apart at the equator, so that they run
  // at least to 60 degrees; a divisor of the eighteen fields round the globe.
  double meridianStep = 180;
  for (int fields : {1, 2, 3, 6, 9}) {
    if (20.0 * fields >= 2 * minDegrees) {
      meridianStep = 20.0 * fields;
      break;
    }
  }
  // Where cos(latitude) brings them closer than minDegrees, to a whole ten degrees.
  double reach = std::acos(std::clamp(minDegrees / meridianStep, 0.0, 1.0)) * 180 / Pi;
  reach = std::clamp(10 * std::floor(reach / 10), 10.0, 90.0);
  return Graticule(model, meridianStep, parallelStep, reach);
}

}  // namespace tarvek
