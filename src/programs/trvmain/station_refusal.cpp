/*
 * Shows a full screen with the reason why the station file cannot serve, and returns to the caller
 * after a key. ReasonLine supplies the one line that depends on the state; the rest of the text is
 * the same for each refusal.
 */
#include "programs/trvmain/station_refusal.h"

#include <string_view>

#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/window.h"

namespace tarvek {

namespace {

std::string_view ReasonLine(StationFileState state) {
  switch (state) {
    case StationFileState::Missing: return "The Configuration file for TARVEK does not exist";
    case StationFileState::NoRecord: return "The Configuration file for TARVEK holds no station";
    case StationFileState::NoPosition:
    case StationFileState::Usable: break;
  }
  // Usable would end up here too and be told that its position is invalid, so callers test for it
  // first, as BeamList and MainMenu do.
  return "The Configuration file for TARVEK holds no valid position";
}

}  // namespace

void ShowStationRefusal(StationFileState state) {
  bool colorFlag = ColorFlag();
  SetColorPair(SchemeColors(SchemeElement::ListScreen, colorFlag));
  ClearScreen();
  ColorPair window = SchemeColors(SchemeElement::ListNotesWindow, colorFlag);
  DrawWindow(8, 8, 16, 71, window.Foreground, window.Background, WindowLayout::Plain, FrameStyle::DoubleLine,
             BlackShadow, ExplodeMode::ProportionalStep, "");
  // The text rows, 10 to 15, lie inside the window drawn from row 8 to 16.
  CenterText(ReasonLine(state), 10);
  CenterText("No bearing or range can be computed without it.", 12);
  CenterText("Leave TARVEK and start trvsetup to enter your station.", 13);
  // Blinking white on whatever background the window left.
  SetForeground(31);
  ShowContinuePrompt(15);
  DrawTitleBar(colorFlag);
  WaitForKey();
}

}  // namespace tarvek
