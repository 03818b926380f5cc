#include "screens/map_screen/map_screen.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "model/geo/long_path.h"
#include "model/map_model/world.h"
#include "model/records/plain_file.h"
#include "model/records/prefix_file.h"
#include "model/typed/utc_date.h"
#include "runtime/console/console.h"
#include "screens/map_screen/map_cells.h"
#include "system/rotator/rotator_line.h"

namespace tarvek {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Gives the screen back however the map is left (a key, Ctrl+C, a signal).
struct PictureShown {
  ~PictureShown() { EndPicture(); }
};

std::chrono::sys_seconds Now() { return UtcNow(); }

// Milliseconds to the next whole minute of the system clock.
int ToNextMinute() { return MillisecondsToNextMinute(UtcNowMilliseconds()); }

// How often the rotator is asked where it stands while the map shows; the
// map looks at its answer at the same pace.
constexpr std::chrono::milliseconds RotatorWatchInterval{1000};

bool IsKey(const std::string& key, char letter) {
  return key.size() == 1 && (key[0] == letter || key[0] == letter - 'A' + 'a');
}

// What the last row says of the antenna.
std::string AntennaText(const RotatorReport& report, std::optional<int> heading) {
  const std::string degrees(1, '\xF8');
  // The fault in the words the place page uses (the last row cuts it to fit).
  if (report.Step == RotatorStep::Fault) return RotatorReportLine(report);
  if (!heading) return "antenna ?";
  std::string text = "antenna " + std::to_string(*heading) + degrees;
  if (report.Step == RotatorStep::Turning) text += " to " + std::to_string(report.Bearing) + degrees;
  return text;
}

}  // namespace

std::string ShowMapScreen(const ListStation& station, const ListPlace& shownPlace, RangeUnit unit,
                          const MapRotator& options) {
  std::string error;
  std::optional<WorldData> world = LoadWorld(FindWorldFile(InstalledDataDirectory()), error);
  if (!world) return std::string(WorldFileName) + ": " + error;
  bool monochrome = ConsoleIsMonochrome();
  // The stored places, read once: they only show as land.
  MapModel stored = MakeMapModelFor(station, *world, unit, std::nullopt);
  AddPrefixFilePlaces(stored, FindDataFile(PrefixFileName, InstalledDataDirectory()));
  MapModel shown = stored;
  AddMapPlace(shown, shownPlace);
  const MapPlace place = shown.Places.back();
  BothPaths paths = LongPathOf(place.Beam, PathKindOf(shown, place));

  RotatorSession* rotator = options.Session;
  bool grid = false;
  std::optional<int> heading;
  SteadyClock::time_point lastWatch = SteadyClock::now() - RotatorWatchInterval;
  // The ground is drawn again only for a new minute, size or grid: a new
  // heading repaints the beam, the paths and the labels over it.
  std::optional<MapGround> ground;
  std::optional<MapModel> model;
  std::chrono::sys_time<std::chrono::minutes> groundMinute{};
  PictureShown picture;
  while (true) {
    MapCellsOptions cells;
    cells.WithPaths = {place};
    cells.Monochrome = monochrome;
    cells.Grid = grid;
    MapStatusExtras extras;
    if (rotator) {
      if (SteadyClock::now() - lastWatch >= RotatorWatchInterval) {
        rotator->Watch();
        lastWatch = SteadyClock::now();
      }
      RotatorReport report = rotator->Poll();
      // A rotator that does not answer points nowhere the map can tell.
      if (report.Step == RotatorStep::Fault) heading.reset();
      if (report.PositionBearing && report.Step != RotatorStep::Fault) heading = report.PositionBearing;
      if (heading) cells.Antenna = MapAntenna{static_cast<double>(*heading), options.BeamWidth};
      extras.Rotator = true;
      extras.Antenna = AntennaText(report, heading);
    }
    TerminalSize size = TerminalCells();
    std::chrono::sys_seconds now = Now();
    auto minute = std::chrono::floor<std::chrono::minutes>(now);
    if (!ground || !model || minute != groundMinute || ground->Grid != grid || ground->Size.Rows != size.Rows ||
        ground->Size.Columns != size.Columns) {
      model = MakeMapModelFor(station, *world, unit, now);
      model->Places = stored.Places;
      ground = DrawMapGround(*model, size, grid);
      groundMinute = minute;
    }
    cells.StatusLine = MapStatusLine(*model, place, size.Columns, extras);
    ShowPicture(DrawMapOver(*ground, *model, cells));
    // Until a key; a new size, a new minute or (with a rotator) the next
    // look at it draws the map again (a frame the same as the last sends
    // nothing).
    bool resized = false;
    int wait = ToNextMinute();
    if (rotator) {
      auto toWatch =
          std::chrono::duration_cast<std::chrono::milliseconds>(lastWatch + RotatorWatchInterval - SteadyClock::now());
      wait = std::min(wait, std::max(static_cast<int>(toWatch.count()), 1));
    }
    std::string key = WaitForKeyOrResize(wait, resized);
    if (key.empty()) continue;
    if (IsKey(key, 'G')) {
      grid = !grid;
    } else if (rotator && paths.Kind == PathKind::Directions && IsKey(key, 'R')) {
      rotator->Turn(paths.ShortBearing);
    } else if (rotator && paths.Kind == PathKind::Directions && IsKey(key, 'L')) {
      rotator->Turn(paths.LongBearing);
    } else {
      // One key returns; the rest of a paste is not for the page.
      DiscardTypedKeys();
      return "";
    }
  }
}

}  // namespace tarvek
