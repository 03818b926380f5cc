// The Maidenhead fields on the map: the lines between them (every 20
// degrees of longitude, every 10 of latitude) and each field's two letters
// at its centre (AA at 180 W 90 S to RR at 180 E 90 N).
#pragma once

#include <string>
#include <vector>

#include "model/map_model/map_model.h"

namespace tarvek {

struct MapFieldName {
  std::string Name;  // two capital letters, longitude's first: "EN"
  GeoPosition Centre;
  MapPoint Point;
};

struct MapFields {
  std::vector<MapLine> Lines;  // broken where they would jump across the disc
  std::vector<MapFieldName> Names;
};

MapFields GridFields(const MapModel& model);

// The fields' lines thinned so that neighbouring lines stand at least
// minDegrees of arc apart: every first, second, third... line of latitude
// (from the equator) and of longitude (from Greenwich, a whole number of
// them round the globe), the meridians stopped where they converge nearer
// than that towards the poles.
std::vector<MapLine> GridFieldLines(const MapModel& model, double minDegrees);

}  // namespace tarvek
