// trvmain's screens as the terminal tests find them: the title screen's
// prompt, the way from it to the main menu, and the menu's highlight bar.
#pragma once

#include <string>

#include "tests/support/tmux_session.h"

namespace tarvek {

// The title screen's prompt, which trvmain's main menu follows.
inline const std::string TitlePrompt = ".....Press any key to continue.....";

// From trvmain's title screen to its main menu, highlight on item 1.
CapturedScreen ReachMainMenu(TmuxSession& tmux);

// The main-menu item (1 to 4) that carries the highlight bar; 0 unless
// exactly one does and the others show the window's colours.
int HighlightedItem(const CapturedScreen& screen);

}  // namespace tarvek
