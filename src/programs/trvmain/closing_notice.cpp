/*
 * Paints one screen of fixed text in two blocks, the title and maker lines straight on the
 * background and the notice inside a framed window, then pauses and returns. All the lines sit in
 * one array that two loops walk, so a line's index decides both its block and its row. Closing the
 * files before and ending the program afterwards are left to the caller, as the menu's exit item
 * does.
 */
#include "programs/trvmain/closing_notice.h"

#include <array>
#include <string_view>

#include "runtime/console/console.h"
#include "runtime/theme/maker_texts.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/window.h"

namespace tarvek {

void ClosingNotice() {
  bool colorFlag = ColorFlag();
  SetColorPair(SchemeColors(SchemeElement::NoticeScreen, colorFlag));
  ClearScreen();
  // Indexes 0 to 5 go above the window and 6 to 17 inside it. A line added or taken out shifts
  // those after it, so the array's size and the bounds of both loops must change with it.
  const std::array<std::string_view, 18> noticeLines = {TitleText,
                                                        MakerLines[0],
                                                        MakerLines[1],
                                                        MakerLines[2],
                                                        MakerLines[3],
                                                        MakerLines[4],
                                                        "TARVEK is free software: you may use, copy, and",
                                                        "pass it on to other radio amateurs as you like.",
                                                        "However, if you feel that this program has been",
                                                        "useful to you and maybe helped you snag that rare",
                                                        "DX station, a contribution of any kind will be",
                                                        "appreciated. Please send contributions to:",
                                                        ContributionLines[0],
                                                        ContributionLines[1],
                                                        ContributionLines[2],
                                                        "Any contributors will be notified of upgrades to",
                                                        "this program or any new ham radio programs which",
                                                        "I develop in the future. Thank you for your support."};
  for (int line = 1; line <= 6; ++line) CenterText(noticeLines[line - 1], line + 2);
  ColorPair window = SchemeColors(SchemeElement::NoticeWindow, colorFlag);
  DrawWindow(10, 11, 23, 69, window.Foreground, window.Background, WindowLayout::Plain, FrameStyle::DoubleLine,
             NoShadow, ExplodeMode::ProportionalStep, "");
  for (int line = 7; line <= 18; ++line) CenterText(noticeLines[line - 1], line + 4);
  PauseForKey(2);
}

}  // namespace tarvek
