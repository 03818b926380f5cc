/*
 * Counts rows against a page's limit, with PageDue opening a page and AfterEntry closing it.
 */
#include "screens/listings/pager.h"

namespace tarvek {

bool PageDue(Pager& pager) {
  if (pager.PageOpen) return false;
  pager.PageOpen = true;
  pager.RowsOnPage = 0;
  return true;
}

PageEnd AfterEntry(Pager& pager, const BeamEntry& entry, bool rowShown) {
  if (rowShown) ++pager.RowsOnPage;
  if (entry.RecordNumber == entry.RecordCount) return PageEnd::LastRecord;
  if (pager.RowsOnPage < pager.RowsPerPage) return PageEnd::None;
  // Makes the next PageDue answer true and zero the count.
  pager.PageOpen = false;
  return PageEnd::PageFull;
}

}  // namespace tarvek
