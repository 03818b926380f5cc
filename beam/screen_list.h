// ScreenList: the beam heading list on the screen, after a panel that says
// how the bearings and ranges are meant, 19 rows to a page.
#pragma once

#include "beam_engine.h"

// What the listing keeps from one record to the next within a run.
struct ScreenListState {
  bool ColorFlag = true;
  // 1 while the panel is still to be shown, 2 when a page is to be started,
  // then the number of rows on the page plus 2.
  int PageLine = 1;
};

// Shows one entry; the state starts afresh at RecordNumber 1. Answers
// ReturnToMenu after the prompt that follows the file's last record.
BeamAnswer ScreenList(const BeamEntry& entry, ScreenListState& state);

inline constexpr int ScreenPageRows = 19;
