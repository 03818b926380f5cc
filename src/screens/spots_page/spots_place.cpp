#include "screens/spots_page/spots_place.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/answer/place_detail.h"
#include "model/map_model/world.h"
#include "model/spots/spot_line.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/layout.h"
#include "screens/listings/list_page.h"
#include "screens/map_screen/map_screen.h"
#include "screens/spots_page/spots_rows.h"
#include "system/rotator/rotator_config.h"
#include "system/rotator/rotator_line.h"
#include "system/rotator/rotator_session.h"

namespace tarvek {

namespace {

// How often the page asks a turning rotator where it stands, between keys.
constexpr int RotatorPollMs = 300;
constexpr const char* MapKeyLine = "M shows the map of the world from the station";
constexpr const char* MapKeyAfterOffer = "; M the map";

// A line from column 3, blanked to column 80 first.
void ShowLine(int row, const std::string& line) {
  MoveCursor(row, 3);
  std::string shown = ShownRotatorText(line, RotatorMessageWidth);
  shown.resize(RotatorMessageWidth, ' ');
  PrintText(Target::Screen, shown, NoLineEnd);
}

bool IsLetter(const std::string& key, char letter) {
  return key.size() == 1 && (key[0] == letter || key[0] == letter - 'A' + 'a');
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
  ColorPair rows = SchemeColors(SchemeElement::ListScreen, colorFlag);
  StartListPage(colorFlag);
  SetColorPair(rows);
  const SpotAnswer& answer = spot.Answer;
  int row = 5;
  if (answer.HasCountry) {
    BeamEntry entry;
    entry.Prefix = answer.Prefix;
    entry.Place = answer.Place;
    entry.Position = answer.Position;
    entry.Bearing = answer.Paths.ShortBearing;
    entry.Range = answer.Paths.ShortMiles;
    entry.Kilometres = answer.Paths.ShortKilometres;
    MoveCursor(row, 1);
    PrintListRow(Target::Screen, entry, options.Unit);
    ++row;
  }
  ShowLine(row++, SpotLine(spot));
  ShowLine(row++, ShownField(answer.Line));
  if (!answer.HasCountry) {
    ContinuePrompt(25, SchemeColors(SchemeElement::PagePrompt, colorFlag));
    return;
  }
  PlaceDetail detail = DescribePlace(station.Position, answer.Position, options.Date, options.Unit);
  ++row;
  for (const std::string& line : detail.Lines) {
    if (!line.empty()) ShowLine(row, line);
    ++row;
  }
  const BothPaths& paths = detail.Paths;
  int keyRow = std::min(row + 1, 24);
  auto showLine = [&](const std::string& line) {
    SetColorPair(rows);
    ShowLine(keyRow, line);
  };
  RotatorSetup setup = ReadRotatorConfig(".");
  bool rotator = setup.State == RotatorSetupState::Ready && paths.Kind == PathKind::Directions;
  std::string keyLine = MapKeyLine;
  if (rotator) keyLine = RotatorOfferLine(paths.ShortBearing, paths.LongBearing) + MapKeyAfterOffer;
  if (setup.State == RotatorSetupState::Fault && keyRow < 24) {
    showLine(setup.Message);
    SetColorPair(rows);
    ShowLine(keyRow + 1, MapKeyLine);
  } else {
    showLine(keyLine);
  }
  SetColorPair(SchemeColors(SchemeElement::PagePrompt, colorFlag));
  ShowContinuePrompt(25);
  std::optional<RotatorSession> session;
  if (rotator) session.emplace(setup.Config);
  bool turning = false;
  auto showReport = [&] {
    RotatorReport report = session->Poll();
    showLine(RotatorReportLine(report));
    turning = report.Step == RotatorStep::Turning;
  };
  while (true) {
    std::string key = turning ? WaitForKeyMs(RotatorPollMs) : WaitForKey();
    if (IsLetter(key, 'M')) {
      MapScreenPlace shown{answer.Prefix, answer.Place, answer.Position};
      std::string fault =
          ShowMapScreen(station.Position.Position, shown, options.Unit, FindWorldFile(InstalledDataDirectory()));
      if (!fault.empty()) showLine("The map cannot be drawn: " + fault);
      continue;
    }
    if (session && IsLetter(key, 'R')) {
      session->Turn(paths.ShortBearing);
      turning = true;
    } else if (session && IsLetter(key, 'L')) {
      session->Turn(paths.LongBearing);
      turning = true;
    } else if (!key.empty()) {
      break;
    }
    if (turning) showReport();
  }
  if (turning) showReport();
}

}  // namespace tarvek
