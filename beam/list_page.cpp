/*
 * Lays out one page of the list on fixed tab columns. StartListPage comes first: it clears the
 * screen and puts up title bar, headings and rule, and each PrintListRow call then adds one line
 * below.
 */
#include "list_page.h"

#include "console.h"
#include "look.h"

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
  // Set again so that headings and rows don't depend on the colours DrawTitleBar leaves behind.
  SetColorPair(page);
  PrintText(Screen, "", WithLineEnd);
  PrintText(Screen, "", WithLineEnd);
  PrintListHeadings(Screen);
  // 80 dashes fill row 4 exactly; the first row's TabTo then starts row 5.
  for (int i = 0; i < ScreenColumns; ++i) PrintText(Screen, "-", NoLineEnd);
}

void PrintListRow(const BeamEntry& entry) {
  TabTo(Screen, 4);
  PrintText(Screen, entry.Prefix, NoLineEnd);
  TabTo(Screen, 15);
  PrintText(Screen, entry.Place, NoLineEnd);
  TabTo(Screen, 60);
  PrintNumber(Screen, entry.Bearing, NoLineEnd);
  TabTo(Screen, 72);
  PrintNumber(Screen, entry.Range, WithLineEnd);
}
