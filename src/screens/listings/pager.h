// The pages of an output: when a page is to be started, and what ends one
// after a row (a full page, or the file's last record).
#pragma once

#include "runtime/record_loop/record_loop.h"

namespace tarvek {

struct Pager {
  int RowsPerPage = 1;
  int RowsOnPage = 0;  // rows on the page being filled
  bool PageOpen = false;
};

enum class PageEnd { None, PageFull, LastRecord };

// True when no page is open: the caller starts one (its head) now, and the
// page counts as open from here.
bool PageDue(Pager& pager);

// After an entry, with rowShown when it gave the page a row: LastRecord for
// the file's last record (which also serves a page it fills), PageFull when
// the page has its rows (the next row starts a new page), None otherwise.
PageEnd AfterEntry(Pager& pager, const BeamEntry& entry, bool rowShown = true);

}  // namespace tarvek
