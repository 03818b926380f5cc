#include "programs/trvmain/main_menu.h"

#include "programs/trvmain/beam_list.h"
#include "programs/trvmain/closing_notice.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/menu.h"
#include "runtime/windows/window.h"

namespace tarvek {

namespace {

// The item that leaves the program; the three before it are the outputs.
constexpr int ExitItem = 4;

// "Use ↑ & ↓ to choose", with the PC's arrow characters 24 and 25.
const std::string HintLine = std::string("Use ") + '\x18' + " & " + '\x19' + " to choose";

// Draws the menu afresh and lets the user choose; returns the choice.
int ShowMenu() {
  bool colorFlag = ColorFlag();
  SetColorPair(SchemeColors(SchemeElement::MenuScreen, colorFlag));
  ClearScreen();
  ColorPair normal = SchemeColors(SchemeElement::MenuWindow, colorFlag);
  ColorPair highlight = SchemeColors(SchemeElement::MenuHighlight, colorFlag);
  DrawWindow(8, 27, 17, 51, normal.Foreground, normal.Background, WindowLayout::Footer,
             FrameStyle::DoubleOuterSingleInner, BlackShadow, ExplodeMode::ProportionalStep, "Main Menu");
  CenterText(HintLine, 16);
  DrawTitleBar(colorFlag);
  return MenuPick(MenuItems(), static_cast<int>(MenuItems().size()), "C", 20, 60, 10, normal.Foreground,
                  normal.Background, highlight.Foreground, highlight.Background);
}

// Esc: true when the user answers Y (or y) to the exit question.
bool WantsToExit() {
  CenterText("Do you wish to exit? (Y/N)", 23);
  std::string answer = WaitForKey();
  return answer == "y" || answer == "Y";
}

}  // namespace

const std::vector<std::string>& MenuItems() {
  static const std::vector<std::string> menuItems = {"Print list to screen ", "Print hard copy", "Choose a prefix",
                                                     "EXIT to DOS"};
  return menuItems;
}

void MainMenu(RangeUnit unit) {
  // A loop, so that any number of listings leaves the stack as it was.
  while (true) {
    int choice = ShowMenu();
    if (choice == MenuEscape) {
      if (WantsToExit()) {
        CloseFile();
        EndProgram();
      }
    } else if (choice == ExitItem) {
      CloseFile();
      ClosingNotice();
      EndProgram();
    } else if (choice >= 1 && choice < ExitItem) {
      BeamList(static_cast<BeamChoice>(choice), unit);
    }
  }
}

}  // namespace tarvek
