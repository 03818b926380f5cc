// ScreenList: the beam heading list on the screen, after a panel that says
// how the bearings and ranges are meant, 19 rows to a page.
#pragma once

#include "runtime/record_loop/record_loop.h"
#include "screens/listings/pager.h"

namespace tarvek {

inline constexpr int ScreenPageRows = 19;

// What the listing keeps from one record to the next within a run.
struct ScreenListState {
  RangeUnit Unit = RangeUnit::Miles;  // kept when a run starts afresh
  bool ColorFlag = true;
  bool PanelShown = false;
  Pager Pages{ScreenPageRows};
};

// Shows one entry; the state starts afresh (its unit kept) at RecordNumber 1. Answers
// ReturnToMenu after the prompt that follows the file's last record.
LoopAnswer ScreenList(const BeamEntry& entry, ScreenListState& state);

}  // namespace tarvek
