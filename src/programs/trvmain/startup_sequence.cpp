/*
 * Takes the program from a cleared screen either to the main menu or over to trvsetup. The state
 * that OpenStationFile reports picks the path: a usable station leads through the title screen to
 * the menu, and any other state to HandOverToSetup. Neither path comes back, which is what lets
 * StartupSequence be declared as never returning.
 */
#include "programs/trvmain/startup_sequence.h"

#include <array>
#include <string_view>

#include "model/records/station_file.h"
#include "programs/trvmain/main_menu.h"
#include "runtime/console/console.h"
#include "runtime/station_access/station_access.h"
#include "runtime/theme/maker_texts.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/window.h"

namespace tarvek {

namespace {

using IntroLines = std::array<std::string_view, 18>;

// TitleScreen relies on this order: indexes 0 to 5 stand above the window, 6 to 16 inside it, and
// 17 is the prompt, held back until the pause is over.
IntroLines MakeIntroLines() {
  return {TitleText,
          MakerLines[0],
          MakerLines[1],
          MakerLines[2],
          MakerLines[3],
          MakerLines[4],
          "This is the initial release of TARVEK. This version",
          "gives you three options from the Main Menu. The first",
          "option will print the entire beam heading list to the",
          "screen, one screen at a time. The second option will",
          "give you a hard copy print out of the beam heading list.",
          "The third option allows you to input a prefix and it will",
          "then print the beam heading for that prefix to the screen.",
          "I am continuing the development of TARVEK and many ",
          "enhancements are planned. If you have found this program to ",
          "be useful I believe you will be pleased with what is yet to ",
          "come. Please see the file README.DOC for more information.",
          ContinueText};
}

// No station record that can serve: say why, and let trvsetup write one.
[[noreturn]] void HandOverToSetup(StationFileState state) {
  // This is the same number that StartupSequence gave to OpenStationFile, closed before trvsetup
  // is started to write the file.
  CloseFile(1);
  if (state == StationFileState::NoPosition) {
    // Bearings from a position off the globe would all be meaningless.
    CenterText("The Configuration file for TARVEK holds no valid position", 5);
    CenterText("Press any key to enter your station again.", 6);
  } else {
    CenterText("The Configuration file for TARVEK does not exist", 5);
    CenterText("Press any key to create the file now.", 6);
  }
  WaitForKey();
  // Control must not come back from this call, because the function is declared [[noreturn]] and
  // has nothing after it.
  RunProgram("TRVSETUP");
}

void TitleScreen() {
  bool colorFlag = ColorFlag();
  SetColorPair(SchemeColors(SchemeElement::TitleScreen, colorFlag));
  ClearScreen();
  const IntroLines introLines = MakeIntroLines();
  for (int line = 1; line <= 6; ++line) CenterText(introLines[line - 1], line + 2);
  ColorPair window = SchemeColors(SchemeElement::TitleWindow, colorFlag);
  DrawWindow(10, 8, 23, 72, window.Foreground, window.Background, WindowLayout::Plain, FrameStyle::DoubleLine, NoShadow,
             ExplodeMode::ProportionalStep, "");
  for (int line = 7; line <= 17; ++line) CenterText(introLines[line - 1], line + 4);
  PauseForKey(2);
  SetColorPair(SchemeColors(SchemeElement::TitlePrompt, colorFlag));
  // Row 23 is the bottom edge of the window, so the prompt is written over the frame and must come
  // after DrawWindow. It has its own colours, set just before.
  CenterText(introLines[17], 23);
  // The rising start tone: 600 to 2000 Hz, each tone f / 2000 clock ticks.
  for (int frequency = 600; frequency <= 2000; frequency += 100) PlayTone(frequency, frequency / 2000.0);
  WaitForKey();
  ClearScreen();
}

}  // namespace

void StartupSequence(RangeUnit unit) {
  ClearScreen();
  SetTextScreen();
  StationFileState station = OpenStationFile(1).State;
  // HandOverToSetup does not return, so the title screen and the menu are reached with a usable
  // station file.
  if (station != StationFileState::Usable) HandOverToSetup(station);
  TitleScreen();
  MainMenu(unit);
}

}  // namespace tarvek
