// The main menu of trvmain: the three outputs and the way out, as a loop.
#pragma once

#include <string>
#include <vector>

#include "model/geo/range_unit.h"

namespace tarvek {

// The menu's items; the number of the chosen item is the output choice.
const std::vector<std::string>& MenuItems();

// Runs the menu until the program ends (item 4, or Esc and "Y"); never returns.
[[noreturn]] void MainMenu(RangeUnit unit);

}  // namespace tarvek
