#include "tests/support/trvmain_screen.h"

namespace tarvek {

CapturedScreen ReachMainMenu(TmuxSession& tmux) {
  tmux.WaitForText(TitlePrompt, std::chrono::seconds(15));
  tmux.Keys({"Enter"});
  return tmux.WaitFor([](const CapturedScreen& s) { return s.Contains("Main Menu") && HighlightedItem(s) == 1; });
}

// The bar is light grey behind red in columns 28 to 50 of rows 10 to 13;
// the other rows show the window's red.
int HighlightedItem(const CapturedScreen& screen) {
  if (screen.Cells.size() < 25 || screen.Cells[0].size() < 80) return 0;
  int found = 0;
  for (int item = 1; item <= 4; ++item) {
    int row = 9 + item;
    bool bar = true, normal = true;
    for (int column = 28; column <= 50; ++column) {
      bar = bar && screen.At(row, column).Background == 7;
      normal = normal && screen.At(row, column).Background == 1;
    }
    if (bar && found != 0) return 0;
    if (bar) found = item;
    if (!bar && !normal) return 0;
  }
  return found;
}

}  // namespace tarvek
