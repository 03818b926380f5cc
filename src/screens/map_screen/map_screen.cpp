#include "screens/map_screen/map_screen.h"

#include <chrono>
#include <optional>

#include "model/map_model/world.h"
#include "model/typed/utc_date.h"
#include "runtime/console/console.h"
#include "screens/map_screen/map_cells.h"

namespace tarvek {

namespace {

// Gives the screen back however the map is left (a key, Ctrl+C, a signal).
struct PictureShown {
  ~PictureShown() { EndPicture(); }
};

std::chrono::sys_seconds Now() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

}  // namespace

std::string ShowMapScreen(const ListStation& station, const ListPlace& place, RangeUnit unit) {
  std::string error;
  std::optional<WorldData> world = LoadWorld(FindWorldFile(InstalledDataDirectory()), error);
  if (!world) return std::string(WorldFileName) + ": " + error;
  bool monochrome = ConsoleIsMonochrome();
  PictureShown shown;
  while (true) {
    MapModel model = MakeMapModelFor(station, *world, unit, Now());
    AddMapPlace(model, place);
    TerminalSize size = TerminalCells();
    ShowPicture(DrawMapCells(model, model.Places.back(), size, MapStatusLine(model, model.Places.back(), size.Columns),
                             monochrome));
    // Until a key; a new size or a new minute draws the map again (a frame
    // the same as the last sends nothing).
    bool resized = false;
    if (!WaitForKeyOrResize(MillisecondsToNextMinute(std::chrono::system_clock::now()), resized).empty()) {
      // One key returns; the rest of a paste is not for the page.
      DiscardTypedKeys();
      return "";
    }
  }
}

}  // namespace tarvek
