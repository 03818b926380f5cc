// The Maidenhead grid as a printed map draws it: the fields (20 by 10
// degrees, AA at 180 W 90 S to RR at 180 E 90 N) with their letters, and
// the squares (2 by 1 degrees) where the map has room for them.
#pragma once

#include <string>
#include <vector>

#include "model/map_model/map_model.h"

namespace tarvek {

struct MaidenheadLabel {
  std::string Name;  // two capital letters, longitude's first: "EN"
  MapPoint Point;    // the field's centre
};

struct MaidenheadGrid {
  std::vector<MapLine> FieldLines;
  std::vector<MaidenheadLabel> FieldNames;
  std::vector<MapLine> SquareLines;  // the squares' lines that are not field lines
  int Squares = 0;                   // squares whose lines are drawn
};

// The grid on the model's map. A square's lines are drawn where both its
// sides are at least smallestSquare long on the map (the rim's distance is
// 1; 0 draws every square, 1 none), and no square that the map tears apart
// near the antipode.
MaidenheadGrid MaidenheadGridOf(const MapModel& model, double smallestSquare);

}  // namespace tarvek
