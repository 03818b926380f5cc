/*
 * Shows the beam heading list one record at a time on the screen. The first record resets the
 * state and brings up the explanation panel, which waits for a key. Each call, the first included,
 * then adds a row, and the pager tells when to draw a page head and when to stop at the prompt.
 */
#include "screens/listings/screen_list.h"

#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/window.h"
#include "screens/listings/list_page.h"

namespace tarvek {

namespace {

void ShowExplanationPanel(bool colorFlag, RangeUnit unit) {
  ColorPair window = SchemeColors(SchemeElement::ListNotesWindow, colorFlag);
  DrawWindow(7, 13, 17, 66, window.Foreground, window.Background, WindowLayout::Plain, FrameStyle::DoubleTopBottom,
             BlackShadow, ExplodeMode::ProportionalStep, "");
  CenterText("All bearings are computed to....", 8);
  CenterText("1) The named city, or", 10);
  CenterText("2) The geographical center of the state or country", 11);
  CenterText("All bearings given are East of North", 13);
  CenterText(RangesGivenText(unit), 14);
  CenterText(TrueNorthText, 15);
  // Blinking white on whatever background the window left.
  SetForeground(31);
  ShowContinuePrompt(16);
  DrawTitleBar(colorFlag);
  WaitForKey();
}

}  // namespace

LoopAnswer ScreenList(const BeamEntry& entry, ScreenListState& state) {
  if (entry.RecordNumber == 1) {
    // Saved across the reset, which also closes the page and makes the panel show again.
    RangeUnit unit = state.Unit;
    state = ScreenListState{};
    state.Unit = unit;
    state.ColorFlag = ColorFlag();
    SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
    ClearScreen();
  }
  if (!state.PanelShown) {
    ShowExplanationPanel(state.ColorFlag, state.Unit);
    state.PanelShown = true;
  }
  if (PageDue(state.Pages)) StartListPage(state.ColorFlag);
  PrintListRow(Target::Screen, entry, state.Unit);

  // Each page ends in the prompt; the one after the file's last record
  // returns to the menu.
  PageEnd end = AfterEntry(state.Pages, entry);
  if (end == PageEnd::None) return LoopAnswer::GoOn;
  // Headings on row 3 and dashes on row 4 put the 19 rows on 5 to 23, which leaves the prompt on
  // row 25 clear of them.
  ContinuePrompt(25, SchemeColors(SchemeElement::PagePrompt, state.ColorFlag));
  if (end == PageEnd::LastRecord) return LoopAnswer::ReturnToMenu;
  ClearScreen();
  return LoopAnswer::GoOn;
}

}  // namespace tarvek
