#include "screens/place_page/place_page.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "model/answer/place_detail.h"
#include "model/time_zone/zone_lookup.h"
#include "model/typed/utc_date.h"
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

// The moment of the local times: the settings', else the system clock's.
std::chrono::sys_seconds LocalMoment(const PlacePageSettings& settings) { return settings.Moment.value_or(UtcNow()); }

// The zones at both ends, from ZONES.DAT as the data files are found.
EndZones FindEndZones(const ListStation& station, const ListPlace& place) {
  std::string error;
  std::optional<ZoneGrid> grid = LoadZoneGrid(FindZoneFile(InstalledDataDirectory()), error);
  // The system's words ("Too many levels of symbolic links") read like the
  // page's own; a word of capitals ("I/O error") stays as it is.
  if (error.size() > 1 && std::isupper(static_cast<unsigned char>(error[0])) &&
      std::islower(static_cast<unsigned char>(error[1]))) {
    error[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(error[0])));
  }
  return ZonesAtBothEnds(grid ? &*grid : nullptr, std::string(ZoneFileName) + ": " + error, station.Position,
                         place.Position);
}

// What the page shows of the place, for its prompt.
struct ShownDetail {
  BothPaths Paths;
  int FirstRow = 0;      // the first row of the detail (after one empty row)
  int RotatorRow = 0;    // the row left for the rotator (after one empty row)
  int LocalTimeRow = 0;  // the first of the two rows of the local times; 0 for none
  EndZones Zones;
  // The UTC day of the sun times, and whether it moves on with the system
  // clock: it does where the clock's own day was shown and the local times
  // are the clock's, so that a page left waiting over 00:00 UTC shows the
  // new day's sunrise and sunset.
  std::chrono::sys_days SunDate{};
  bool SunDateFollowsClock = false;
};

// Both paths, the sun times and the local times under the rows, after one empty row.
ShownDetail ShowPlaceDetail(const ListStation& station, const ListPlace& place, int firstRow,
                            const PlacePageSettings& settings) {
  ShownDetail shown;
  shown.Zones = FindEndZones(station, place);
  shown.SunDate = settings.Date;
  shown.SunDateFollowsClock = !settings.Moment && settings.Date == std::chrono::floor<std::chrono::days>(UtcNow());
  PlaceDetail detail = DescribePlace(station, place, settings.Date, settings.Unit, &shown.Zones, LocalMoment(settings));
  SetColorPair(SchemeColors(SchemeElement::ListScreen, settings.ColorFlag));
  int row = firstRow + 1;
  shown.FirstRow = row;
  if (detail.LocalTimeLine >= 0) shown.LocalTimeRow = row + detail.LocalTimeLine;
  for (const std::string& line : detail.Lines) {
    if (!line.empty()) {
      MoveCursor(row, 3);
      PrintText(Target::Screen, line, NoLineEnd);
    }
    ++row;
  }
  shown.RotatorRow = row + 1;
  shown.Paths = detail.Paths;
  return shown;
}

// The two local times drawn again for the moment (a row that stays the same
// sends nothing), and the cursor back at the end of the prompt.
void ShowLocalTimes(const PlacePageSettings& settings, const ShownDetail& shown) {
  if (shown.LocalTimeRow == 0) return;
  SetColorPair(SchemeColors(SchemeElement::ListScreen, settings.ColorFlag));
  std::vector<std::string> lines = LocalTimeLines(shown.Zones, LocalMoment(settings));
  for (std::size_t i = 0; i < lines.size(); ++i) ShowRowLine(shown.LocalTimeRow + static_cast<int>(i), lines[i]);
  SetColorPair(SchemeColors(SchemeElement::PagePrompt, settings.ColorFlag));
  ShowContinuePrompt(25);
}

// At a minute while the page waits: the local times drawn again, and when
// the UTC day has changed under a page that follows the clock, the sun
// times too (every row of the detail drawn again; a row that stays the same
// sends nothing).
void ShowTheMinute(const ListStation& station, const ListPlace& place, const PlacePageSettings& settings,
                   ShownDetail& shown) {
  std::chrono::sys_seconds moment = LocalMoment(settings);
  std::chrono::sys_days today = std::chrono::floor<std::chrono::days>(moment);
  if (!shown.SunDateFollowsClock || today == shown.SunDate) {
    ShowLocalTimes(settings, shown);
    return;
  }
  shown.SunDate = today;
  PlaceDetail detail = DescribePlace(station, place, today, settings.Unit, &shown.Zones, moment);
  SetColorPair(SchemeColors(SchemeElement::ListScreen, settings.ColorFlag));
  for (std::size_t i = 0; i < detail.Lines.size(); ++i)
    ShowRowLine(shown.FirstRow + static_cast<int>(i), detail.Lines[i]);
  SetColorPair(SchemeColors(SchemeElement::PagePrompt, settings.ColorFlag));
  ShowContinuePrompt(25);
}

// The end prompt of the page, with the map's key and the rotator's; the
// local times drawn again at each minute, the page sleeping between.
void PlacePrompt(const ListStation& station, const ListPlace& place, const PlacePageSettings& settings,
                 ShownDetail& shown) {
  const BothPaths& paths = shown.Paths;
  const int row = shown.RotatorRow;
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
    // Until a key, the next minute, or (while the rotator turns) its next report.
    int wait = MillisecondsToNextMinute(UtcNowMilliseconds());
    if (turning) wait = std::min(wait, RotatorPollMs);
    std::string key = WaitForKeyMs(wait);
    if (IsKey(key, 'M')) {
      MapRotator mapRotator{session ? &*session : nullptr, setup.Config.BeamWidth};
      std::string fault = ShowMapScreen(station, place, settings.Unit, mapRotator);
      if (!fault.empty()) showLine("The map cannot be drawn: " + fault);
      // The page as it was, at the minute the map is left.
      ShowTheMinute(station, place, settings, shown);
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
    } else {
      ShowTheMinute(station, place, settings, shown);
    }
    if (turning) showReport();
  }
  // Where the rotator stands as the page is left.
  if (turning) showReport();
}

}  // namespace

bool ShowPlacePage(const ListStation& station, const ListPlace& place, int firstRow,
                   const PlacePageSettings& settings) {
  ShownDetail shown = ShowPlaceDetail(station, place, firstRow, settings);
  if (shown.Paths.Kind == PathKind::NoAnswer) return false;
  PlacePrompt(station, place, settings, shown);
  return true;
}

}  // namespace tarvek
