/*
 * Lays out the listing page for the screen and the printer through one Target parameter.
 * StartListPage clears the screen, draws the title bar and puts the headings under it;
 * PrintListRow then adds one entry per call. Headings and rows keep separate tab stops, so a
 * column moved in one must be moved in the other.
 */
#include "screens/listings/list_page.h"

#include "model/records/record_fields.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"

namespace tarvek {

void PrintListHeadings(Target target) {
  TabTo(target, 3);
  PrintText(target, "Prefix", NoLineEnd);
  TabTo(target, 20);
  PrintText(target, "QTH", NoLineEnd);
  TabTo(target, 60);
  PrintText(target, "Bearing", NoLineEnd);
  TabTo(target, 72);
  PrintText(target, "Range", WithLineEnd);
}

void StartListPage(bool colorFlag) {
  ColorPair page = SchemeColors(SchemeElement::ListScreen, colorFlag);
  SetColorPair(page);
  ClearScreen();
  DrawTitleBar(colorFlag);
  // Set again so that the headings and dashes don't depend on the colours the title bar drawing
  // leaves behind.
  SetColorPair(page);
  PrintText(Target::Screen, "", WithLineEnd);
  PrintText(Target::Screen, "", WithLineEnd);
  PrintListHeadings(Target::Screen);
  // 80 dashes fill row 4 exactly; the first row's TabTo then starts row 5.
  for (int i = 0; i < ScreenColumns; ++i) PrintText(Target::Screen, "-", NoLineEnd);
}

const char* RangesGivenText(RangeUnit unit) {
  return unit == RangeUnit::Kilometres ? "All ranges given in kilometres" : "All ranges given in statute miles";
}

void PrintListRow(Target target, const BeamEntry& entry, RangeUnit unit) {
  bool onPaper = target == Target::Printer;
  TabTo(target, 4);
  PrintText(target, onPaper ? TrimTrailingBlanks(entry.Prefix) : entry.Prefix, NoLineEnd);
  TabTo(target, 15);
  PrintText(target, onPaper ? TrimTrailingBlanks(entry.Place) : entry.Place, NoLineEnd);
  TabTo(target, 60);
  PrintNumber(target, entry.Bearing, NoLineEnd);
  TabTo(target, 72);
  PrintNumber(target, RangeIn(entry, unit), WithLineEnd);
}

}  // namespace tarvek
