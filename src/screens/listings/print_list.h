// PrintList: the beam heading list on the printer, behind a cover page that
// names the station, 55 lines to a page, while a notice stands on the screen.
#pragma once

#include <string>

#include "model/records/station_file.h"
#include "runtime/record_loop/record_loop.h"
#include "screens/listings/pager.h"

namespace tarvek {

inline constexpr int PrintedPageLines = 55;

// What the printed listing keeps from one record to the next within a run.
struct PrintListState {
  RangeUnit Unit = RangeUnit::Miles;  // kept when a run starts afresh
  bool ColorFlag = true;
  bool CoverPrinted = false;
  Pager Pages{PrintedPageLines};
};

// Prints one entry; the state starts afresh at RecordNumber 1, where the
// notices are shown. Answers ReturnToMenu after the form feed that follows
// the file's last record.
LoopAnswer PrintList(const BeamEntry& entry, const StationRecord& station, PrintListState& state);

}  // namespace tarvek
