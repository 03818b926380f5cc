#include "programs/trvmain/main_menu.h"

#include <filesystem>
#include <system_error>

#include "model/spots/cluster_config.h"
#include "programs/trvmain/beam_list.h"
#include "programs/trvmain/closing_notice.h"
#include "programs/trvmain/station_refusal.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/menu.h"
#include "runtime/windows/window.h"
#include "screens/spots_page/spots_page.h"

namespace tarvek {

namespace {

// The three outputs are items 1 to 3; then the DX cluster where there is
// one, and the way out last.
constexpr int LastOutputItem = 3;
constexpr const char* ClusterFileName = "CLUSTER.CFG";

// "Use ↑ & ↓ to choose", with the PC's arrow characters 24 and 25.
const std::string HintLine = std::string("Use ") + '\x18' + " & " + '\x19' + " to choose";

// Draws the menu afresh and lets the user choose; returns the choice.
int ShowMenu(bool clusterItem) {
  bool colorFlag = ColorFlag();
  SetColorPair(SchemeColors(SchemeElement::MenuScreen, colorFlag));
  ClearScreen();
  ColorPair normal = SchemeColors(SchemeElement::MenuWindow, colorFlag);
  ColorPair highlight = SchemeColors(SchemeElement::MenuHighlight, colorFlag);
  DrawWindow(8, 27, 17, 51, normal.Foreground, normal.Background, WindowLayout::Footer,
             FrameStyle::DoubleOuterSingleInner, BlackShadow, ExplodeMode::ProportionalStep, "Main Menu");
  CenterText(HintLine, 16);
  DrawTitleBar(colorFlag);
  const std::vector<std::string>& items = MenuItems(clusterItem);
  return MenuPick(items, static_cast<int>(items.size()), "C", 20, 60, 10, normal.Foreground, normal.Background,
                  highlight.Foreground, highlight.Background);
}

// Esc: true when the user answers Y (or y) to the exit question.
bool WantsToExit() {
  CenterText("Do you wish to exit? (Y/N)", 23);
  std::string answer = WaitForKey();
  return answer == "y" || answer == "Y";
}

}  // namespace

const std::vector<std::string>& MenuItems(bool clusterItem) {
  static const std::vector<std::string> menuItems = {"Print list to screen ", "Print hard copy", "Choose a prefix",
                                                     "EXIT to DOS"};
  static const std::vector<std::string> withCluster = {"Print list to screen ", "Print hard copy", "Choose a prefix",
                                                       "Watch the DX cluster", "EXIT to DOS"};
  return clusterItem ? withCluster : menuItems;
}

bool ClusterItemOffered() {
  // A file of blanks and comments names no node: no item, as a ROTATOR.CFG
  // of comments is no rotator. A faulty line still gives the item, whose
  // page says what is wrong.
  return ReadClusterConfig(".").State != ClusterSetupState::None;
}

void MainMenu(RangeUnit unit) {
  // A loop, so that any number of listings leaves the stack as it was.
  while (true) {
    // Asked each time: a CLUSTER.CFG written meanwhile counts at once.
    bool clusterItem = ClusterItemOffered();
    int exitItem = static_cast<int>(MenuItems(clusterItem).size());
    int choice = ShowMenu(clusterItem);
    if (choice == MenuEscape) {
      if (WantsToExit()) {
        CloseFile();
        EndProgram();
      }
    } else if (choice == exitItem) {
      CloseFile();
      ClosingNotice();
      EndProgram();
    } else if (choice >= 1 && choice <= LastOutputItem) {
      BeamList(static_cast<BeamChoice>(choice), unit);
    } else if (clusterItem && choice == LastOutputItem + 1) {
      SpotsPageOptions options;
      options.Unit = unit;
      StationFileState station = WatchCluster(options);
      if (station != StationFileState::Usable) ShowStationRefusal(station);
    }
  }
}

}  // namespace tarvek
