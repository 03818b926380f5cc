/*
 * Builds the grid's lines and letters in map coordinates for one model. Field lines and names
 * depend only on the model's centre; square lines also need a table, filled first, of the squares
 * that are big enough on the map. Two passes then read that table and join neighbouring edges into
 * runs, so an edge shared by two squares is drawn once. The lines go through AddProjectedLine,
 * which projects their points and breaks them at jumps.
 */
#include "model/map_model/grid_squares.h"

#include <cmath>

namespace tarvek {

namespace {

constexpr int SquareColumns = 180;  // 2 degrees of longitude each
constexpr int SquareRows = 180;     // 1 degree of latitude each
// A square wider than this on the map is torn apart round the antipode.
constexpr double TornApart = 0.1;

double Between(MapPoint a, MapPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

}  // namespace

MaidenheadGrid MaidenheadGridOf(const MapModel& model, double smallestSquare) {
  MaidenheadGrid grid;
  std::vector<GeoPosition> points;
  for (int longitude = -180; longitude < 180; longitude += 20) {
    points.clear();
    // A point every degree lets the projected line bend and keeps its steps short.
    for (int latitude = -90; latitude <= 90; ++latitude) points.push_back({double(latitude), double(longitude)});
    AddProjectedLine(model.Centre, points, grid.FieldLines);
  }
  for (int latitude = -80; latitude < 90; latitude += 10) {
    points.clear();
    for (int longitude = -180; longitude <= 180; ++longitude) points.push_back({double(latitude), double(longitude)});
    AddProjectedLine(model.Centre, points, grid.FieldLines);
  }
  for (int column = 0; column < 18; ++column) {
    for (int row = 0; row < 18; ++row) {
      // Column 4 and row 13 give 45 N 90 W, the middle of EN.
      GeoPosition centre{-85.0 + 10 * row, -170.0 + 20 * column};
      std::string name{static_cast<char>('A' + column), static_cast<char>('A' + row)};
      grid.FieldNames.push_back({name, ProjectAzimuthal(model.Centre, centre)});
    }
  }

  // Which squares have room: both sides, measured between the middles of
  // opposite edges, at least smallestSquare.
  std::vector<char> roomy(static_cast<std::size_t>(SquareColumns * SquareRows), 0);
  auto at = [&](double latitude, double longitude) { return ProjectAzimuthal(model.Centre, {latitude, longitude}); };
  for (int column = 0; column < SquareColumns; ++column) {
    double west = -180.0 + 2 * column;
    for (int row = 0; row < SquareRows; ++row) {
      double south = -90.0 + row;
      double width = Between(at(south + 0.5, west), at(south + 0.5, west + 2));
      double height = Between(at(south, west + 1), at(south + 1, west + 1));
      // One degree along a ray from the centre is 1/180 of the rim's distance, about 0.0056, so a
      // side reaches TornApart only where the map stretches strongly near the antipode. The bound
      // also means that a smallestSquare of 0.1 or more selects nothing.
      if (width >= smallestSquare && height >= smallestSquare && width < TornApart && height < TornApart) {
        roomy[static_cast<std::size_t>(column * SquareRows + row)] = 1;
        ++grid.Squares;
      }
    }
  }
  auto isRoomy = [&](int column, int row) {
    if (column < 0 || row < 0 || column >= SquareColumns || row >= SquareRows) return false;
    return roomy[static_cast<std::size_t>(column * SquareRows + row)] != 0;
  };
  // The meridians between squares, each run of edges of roomy squares one line.
  for (int edge = 1; edge < SquareColumns; ++edge) {
    if (edge % 10 == 0) continue;  // a field's line
    double longitude = -180.0 + 2 * edge;
    points.clear();
    // The extra pass at SquareRows draws nothing; it closes a run that reaches the north pole.
    for (int row = 0; row <= SquareRows; ++row) {
      bool drawn = row < SquareRows && (isRoomy(edge - 1, row) || isRoomy(edge, row));
      if (drawn) {
        if (points.empty()) points.push_back({-90.0 + row, longitude});
        points.push_back({-90.0 + row + 0.5, longitude});
        points.push_back({-90.0 + row + 1, longitude});
      } else if (!points.empty()) {
        AddProjectedLine(model.Centre, points, grid.SquareLines);
        points.clear();
      }
    }
  }
  // The parallels between squares, likewise.
  for (int edge = 1; edge < SquareRows; ++edge) {
    if (edge % 10 == 0) continue;
    double latitude = -90.0 + edge;
    points.clear();
    // Again one pass too many, to close a run at 180 E; a run is not carried on into column 0.
    for (int column = 0; column <= SquareColumns; ++column) {
      bool drawn = column < SquareColumns && (isRoomy(column, edge - 1) || isRoomy(column, edge));
      if (drawn) {
        double west = -180.0 + 2 * column;
        if (points.empty()) points.push_back({latitude, west});
        // Steps of 0.5 are exact in binary, so the last point falls on the next square's west
        // edge.
        for (double step = 0.5; step <= 2; step += 0.5) points.push_back({latitude, west + step});
      } else if (!points.empty()) {
        AddProjectedLine(model.Centre, points, grid.SquareLines);
        points.clear();
      }
    }
  }
  return grid;
}

}  // namespace tarvek
