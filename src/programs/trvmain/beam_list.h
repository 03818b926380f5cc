// BeamList: one run of the record loop with the output of a main-menu choice.
#pragma once

#include "model/geo/range_unit.h"

namespace tarvek {

// The outputs by their main-menu item numbers.
enum class BeamChoice { ScreenList = 1, PrintedList = 2, PrefixLookup = 3 };

// One run with the chosen output, its ranges in unit; a value outside the
// list does nothing.
// Each run starts its output's state afresh; the printed listing's job goes
// to the printer when the run ends. A station file that cannot serve is
// refused on a screen of its own, before any row.
void BeamList(BeamChoice choice, RangeUnit unit);

}  // namespace tarvek
