// The page of the screen listing, which the prefix lookup shares: the page
// head (title bar, headings, dashes); and the row of an entry on the screen
// and on the printer.
#pragma once

#include "runtime/console/console.h"
#include "runtime/record_loop/record_loop.h"

namespace tarvek {

// Clears the screen and draws the title bar, the headings on row 3 and the
// dashes on row 4; the output position is left pending at the end of row 4.
void StartListPage(bool colorFlag);

// One row: Prefix from column 4, Place from 15, Bearing and Range as numbers
// from columns 60 and 72 (the range in miles or in kilometres, which keep
// the column with five digits); ends the line. The screen shows the texts
// as received, the printer without their trailing blanks.
void PrintListRow(Target target, const BeamEntry& entry, RangeUnit unit);

// The entry's range in the unit: whole miles or whole kilometres.
inline int RangeIn(const BeamEntry& entry, RangeUnit unit) {
  return unit == RangeUnit::Kilometres ? entry.Kilometres : entry.Range;
}

// "All ranges given in statute miles" or "All ranges given in kilometres":
// the listings' panel and cover say what the ranges are.
const char* RangesGivenText(RangeUnit unit);

// The note under them that the bearings are from true north, not the
// compass's: "(True north: a compass needs the declination)".
inline constexpr const char* TrueNorthText = "(True north: a compass needs the declination)";

// The headings as both the screen and the printer show them: "Prefix" from
// column 3, "QTH" from 20, "Bearing" from 60, "Range" from 72; ends the line.
void PrintListHeadings(Target target);

}  // namespace tarvek
