/*
 * Paints one spot's own page in the console: its list row, the spot line as the node sent it, the
 * answer's line, then the full place page below them. The spot arrives already answered, so only
 * the bearing and range of the list row are worked out here, from the station's position. Control
 * then passes to ShowPlacePage, or to a plain prompt where there is no place to show.
 */
#include "screens/spots_page/spots_place.h"

#include <string>

#include "model/geo/great_circle.h"
#include "model/list_rows/list_place.h"
#include "model/spots/spot_line.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/layout.h"
#include "screens/listings/list_page.h"
#include "screens/place_page/place_page.h"
#include "screens/spots_page/spots_rows.h"

namespace tarvek {

namespace {

// A line from column 3 of a row.
void ShowLine(int row, const std::string& line) {
  MoveCursor(row, 3);
  // ScreenColumns - 2 characters reach from column 3 to the right edge, so a longer line is cut
  // there.
  PrintText(Target::Screen, line.substr(0, ScreenColumns - 2), NoLineEnd);
}

// The spot as the node sent it, without its comment's control bytes:
// "14025.0 JA1ABC  CW 599 up 2  de W3LPL 1234Z".
std::string SpotLine(const BoardSpot& spot) {
  std::string line = FrequencyText(spot.Line.FrequencyTenths) + " " + ShownField(spot.Line.Call);
  std::string comment = ShownField(spot.Line.Comment);
  if (!comment.empty()) line += "  " + comment;
  line += "  de " + ShownField(spot.Line.Spotter) + " " + SpotTimeText(spot.Line.TimeUtc);
  return line;
}

}  // namespace

void ShowSpotPlace(const BoardSpot& spot, const RunStation& station, const SpotPlaceOptions& options) {
  bool colorFlag = ColorFlag();
  StartListPage(colorFlag);
  SetColorPair(SchemeColors(SchemeElement::ListScreen, colorFlag));
  const SpotAnswer& answer = spot.Answer;
  ListPlace place{answer.Prefix, answer.Place, answer.Position, ListBearingAndRange(station.Position, answer.Position)};
  int row = 5;
  // The rows move up when this one is left out: with a country the spot stands on row 6 and the
  // place page starts on row 8, without one on rows 5 and 7.
  if (answer.HasCountry) {
    BeamEntry entry;
    entry.Prefix = place.Prefix;
    entry.Place = place.Place;
    entry.Position = place.Position;
    entry.Bearing = place.Beam.Bearing;
    entry.Range = place.Beam.Range;
    entry.Miles = place.Beam.Miles;
    entry.Kilometres = answer.Paths.ShortKilometres;
    MoveCursor(row, 1);
    PrintListRow(Target::Screen, entry, options.Unit);
    ++row;
  }
  ShowLine(row++, SpotLine(spot));
  ShowLine(row++, ShownField(answer.Line));
  PlacePageSettings settings{options.Unit, colorFlag, options.Date};
  // A call with no country has no place to show in full.
  if (!answer.HasCountry || !ShowPlacePage(station.Position, place, row, settings)) {
    ContinuePrompt(25, SchemeColors(SchemeElement::PagePrompt, colorFlag));
  }
}

}  // namespace tarvek
