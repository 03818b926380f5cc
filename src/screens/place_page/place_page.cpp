#include "screens/place_page/place_page.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/answer/place_detail.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "screens/map_screen/map_screen.h"
#include "system/rotator/rotator_config.h"
#include "system/rotator/rotator_line.h"
#include "system/rotator/rotator_session.h"

namespace tarvek {

namespace {

// How often the page asks a turning rotator where it stands, between keys.
constexpr int RotatorPollMs = 300;

// What the rotator's row says of the map's key.
constexpr const char* MapKeyLine = "M shows the map of the world from the station";
constexpr const char* MapKeyAfterOffer = "; M the map";

// A line from column 3 on a row of the page, blanked to column 80 first.
void ShowRowLine(int row, const std::string& line) {
  MoveCursor(row, 3);
  PrintText(Target::Screen, ShownRotatorText(line, RotatorMessageWidth), NoLineEnd);
  PrintText(Target::Screen, std::string(RotatorMessageWidth - std::min(line.size(), RotatorMessageWidth), ' '),
            NoLineEnd);
}

bool IsKey(const std::string& key, char letter) {
  return key.size() == 1 && (key[0] == letter || key[0] == letter - 'A' + 'a');
}

// Both paths and the sun times under the rows, after one empty row; answers
// the paths and the row left for the rotator (after one more empty row).
BothPaths ShowPlaceDetail(const ListStation& station, const ListPlace& place, int firstRow,
                          const PlacePageSettings& settings, int& rotatorRow) {
  PlaceDetail detail = DescribePlace(station, place, settings.Date, settings.Unit);
  SetColorPair(SchemeColors(SchemeElement::ListScreen, settings.ColorFlag));
  int row = firstRow + 1;
  for (const std::string& line : detail.Lines) {
    if (!line.empty()) {
      MoveCursor(row, 3);
      PrintText(Target::Screen, line, NoLineEnd);
    }
    ++row;
  }
  rotatorRow = row + 1;
  return detail.Paths;
}

// The end prompt of the page, with the map's key and the rotator's.
void PlacePrompt(const ListStation& station, const ListPlace& place, const PlacePageSettings& settings,
                 const BothPaths& paths, int row) {
  ColorPair rows = SchemeColors(SchemeElement::ListScreen, settings.ColorFlag);
  auto showLine = [&](const std::string& line) {
    SetColorPair(rows);
    ShowRowLine(row, line);
  };
  RotatorSetup setup = ReadRotatorConfig(".");
  bool rotator = setup.State == RotatorSetupState::Ready && paths.Kind == PathKind::Directions;
  std::string keyLine = MapKeyLine;
  if (rotator) keyLine = RotatorOfferLine(paths.ShortBearing, paths.LongBearing) + MapKeyAfterOffer;
  if (setup.State == RotatorSetupState::Fault) {
    // The fault on the rotator's row, the map's key on the next.
    showLine(setup.Message);
    SetColorPair(rows);
    ShowRowLine(row + 1, MapKeyLine);
  } else {
    showLine(keyLine);
  }
  SetColorPair(SchemeColors(SchemeElement::PagePrompt, settings.ColorFlag));
  ShowContinuePrompt(25);
  std::optional<RotatorSession> session;
  // The map shows where the antenna points even where the page offers no turn.
  if (setup.State == RotatorSetupState::Ready) session.emplace(setup.Config);
  bool turning = false;
  auto showReport = [&] {
    RotatorReport report = session->Poll();
    showLine(RotatorReportLine(report));
    turning = report.Step == RotatorStep::Turning;
  };
  while (true) {
    std::string key = turning ? WaitForKeyMs(RotatorPollMs) : WaitForKey();
    if (IsKey(key, 'M')) {
      MapRotator shown{session ? &*session : nullptr, setup.Config.BeamWidth};
      std::string fault = ShowMapScreen(station, place, settings.Unit, shown);
      if (!fault.empty()) showLine("The map cannot be drawn: " + fault);
      // A turn begun on the map goes on being reported on the page.
      if (rotator && session->Poll().Step == RotatorStep::Turning) showReport();
      continue;
    }
    if (rotator && IsKey(key, 'R')) {
      session->Turn(paths.ShortBearing);
      turning = true;
    } else if (rotator && IsKey(key, 'L')) {
      session->Turn(paths.LongBearing);
      turning = true;
    } else if (!key.empty()) {
      break;
    }
    if (turning) showReport();
  }
  // Where the rotator stands as the page is left.
  if (turning) showReport();
}

}  // namespace

bool ShowPlacePage(const ListStation& station, const ListPlace& place, int firstRow,
                   const PlacePageSettings& settings) {
  int rotatorRow = 0;
  BothPaths paths = ShowPlaceDetail(station, place, firstRow, settings, rotatorRow);
  if (paths.Kind == PathKind::NoAnswer) return false;
  PlacePrompt(station, place, settings, paths, rotatorRow);
  return true;
}

}  // namespace tarvek
