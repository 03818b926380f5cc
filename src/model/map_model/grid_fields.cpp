#include "model/map_model/grid_fields.h"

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
