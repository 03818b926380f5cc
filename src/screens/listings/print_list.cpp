/*
 * Prints the beam heading list one record at a time. PrintList runs once per entry and keeps its
 * place in PrintListState: the first record resets the state and shows the notices, the cover page
 * follows once, and the pager decides when a page head is due and when a form feed is sent. The
 * records must start at RecordNumber 1 for the reset to happen.
 */
#include "screens/listings/print_list.h"

#include <string_view>

#include "model/records/record_fields.h"
#include "model/records/station_text.h"
#include "runtime/console/console.h"
#include "runtime/theme/maker_texts.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/window.h"
#include "screens/listings/list_page.h"

namespace tarvek {

namespace {

void ShowPrinterNotices(bool colorFlag) {
  ColorPair screen = SchemeColors(SchemeElement::PrinterScreen, colorFlag);
  ColorPair window = SchemeColors(SchemeElement::PrinterWindow, colorFlag);
  SetColorPair(screen);
  ClearScreen();
  DrawWindow(9, 10, 13, 68, window.Foreground, window.Background, WindowLayout::Plain,
             FrameStyle::DoubleOuterSingleInner, BlackShadow, ExplodeMode::ProportionalStep, "");
  CenterText("Position paper in printer and press any key when ready.", 11);
  // Holds the run until a key is pressed, before anything goes to the printer.
  WaitForKey();

  SetColorPair(screen);
  ClearScreen();
  DrawWindow(8, 12, 15, 66, window.Foreground, window.Background, WindowLayout::Plain,
             FrameStyle::DoubleOuterSingleInner, BlackShadow, ExplodeMode::ProportionalStep, "");
  CenterText(TitleText, 10);
  CenterText("Please stand by while your list is being printed", 13);
  // Nothing waits for a key while the list is printed: the notice is shown now.
  AnimationFrame();
}

void EmptyLines(int count) {
  for (int i = 0; i < count; ++i) PrintText(Target::Printer, "", WithLineEnd);
}

void EndPrinterPage() { PrintFormFeed(WithLineEnd); }

void PrintCoverPage(const StationRecord& station, RangeUnit unit) {
  EmptyLines(15);
  CenterLprint(TitleText);
  for (std::string_view line : CoverMakerLines) CenterLprint(line);
  EmptyLines(2);
  CenterLprint("This Bearing and Range listing printed exclusively for");
  EmptyLines(1);
  CenterLprint(StationLine(station));
  EmptyLines(2);
  CenterLprint(LocatedAtLine(station));
  EmptyLines(2);
  CenterLprint("All bearings are computed to....");
  CenterLprint("1) The named city, or");
  CenterLprint("2) The geographical center of the state or country");
  CenterLprint("All bearings given are East of North");
  CenterLprint(RangesGivenText(unit));
  EndPrinterPage();
}

// The dashes fill the line exactly; the next list line's TabTo starts a new one.
void StartPrinterPage() {
  // The head takes three lines, blank, headings and dashes, so a full page of 55 rows comes to 58
  // printed lines before its form feed.
  EmptyLines(1);
  PrintListHeadings(Target::Printer);
  for (int i = 0; i < ScreenColumns; ++i) PrintText(Target::Printer, "-", NoLineEnd);
}

}  // namespace

LoopAnswer PrintList(const BeamEntry& entry, const StationRecord& station, PrintListState& state) {
  if (entry.RecordNumber == 1) {
    // Only the unit outlives the reset: CoverPrinted and the pager return to their defaults, so a
    // second run in the same state prints its cover and starts on a new page.
    RangeUnit unit = state.Unit;
    state = PrintListState{};
    state.Unit = unit;
    state.ColorFlag = ColorFlag();
    ShowPrinterNotices(state.ColorFlag);
  }
  if (!state.CoverPrinted) {
    PrintCoverPage(station, state.Unit);
    state.CoverPrinted = true;
  }
  if (PageDue(state.Pages)) StartPrinterPage();
  PrintListRow(Target::Printer, entry, state.Unit);

  // Each page ends in a form feed; the one after the file's last record
  // returns to the menu.
  PageEnd end = AfterEntry(state.Pages, entry);
  if (end == PageEnd::None) return LoopAnswer::GoOn;
  // One form feed serves both endings, so a last record that fills its page, such as the 110th of
  // 110, does not send a second.
  EndPrinterPage();
  return end == PageEnd::LastRecord ? LoopAnswer::ReturnToMenu : LoopAnswer::GoOn;
}

}  // namespace tarvek
