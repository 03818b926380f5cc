// The main menu of trvmain: the three outputs and the way out, as a loop.
#pragma once

#include <string>
#include <vector>

#include "model/geo/range_unit.h"

namespace tarvek {

// The menu's items; the number of the chosen item is the output choice.
// With a DX cluster to watch, "Watch the DX cluster" stands before the way
// out, which becomes item 5.
const std::vector<std::string>& MenuItems(bool clusterItem = false);

// True when the menu offers the DX cluster: CLUSTER.CFG in the working
// directory names a node, or has a line that is wrong (said when the item
// is chosen). No file, or one of blanks and comments, offers none.
bool ClusterItemOffered();

// Runs the menu until the program ends (the last item, or Esc and "Y"); never returns.
[[noreturn]] void MainMenu(RangeUnit unit);

}  // namespace tarvek
