#include "screens/map_screen/map_screen.h"

#include <chrono>
#include <optional>

#include "model/map_model/world.h"
#include "runtime/console/console.h"
#include "screens/map_screen/map_cells.h"

namespace tarvek {

namespace {

// Gives the screen back however the map is left (a key, Ctrl+C, a signal).
struct PictureShown {
  ~PictureShown() { EndPicture(); }
};

std::chrono::sys_seconds Now() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

// Milliseconds to the next whole minute of the system clock.
int ToNextMinute() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto intoMinute = std::chrono::duration_cast<std::chrono::milliseconds>(now % std::chrono::minutes(1));
  return static_cast<int>(60000 - intoMinute.count());
}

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
    if (!WaitForKeyOrResize(ToNextMinute(), resized).empty()) {
      // One key returns; the rest of a paste is not for the page.
      DiscardTypedKeys();
      return "";
    }
  }
}

}  // namespace tarvek
