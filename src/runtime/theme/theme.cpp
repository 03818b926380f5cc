/*
 * Looks up scheme colours and draws the title bar and continue prompt, setting the pair before the
 * text that uses it.
 */
#include "runtime/theme/theme.h"

#include "runtime/console/console.h"

namespace tarvek {

ColorPair SchemeColors(SchemeElement element, bool colorFlag) {
  for (const SchemeEntry& entry : ColorScheme) {
    if (entry.Element == element) return colorFlag ? entry.Color : entry.Monochrome;
  }
  // An element without an entry gets a default pair.
  return {};
}

void DrawTitleBar(bool colorFlag) {
  SetColorPair(SchemeColors(SchemeElement::TitleBar, colorFlag));
  MoveCursor(1, 1);
  // The blanks go first, since they would overwrite the title.
  for (int i = 0; i < ScreenColumns; ++i) PrintText(Target::Screen, " ", NoLineEnd);
  CenterText(TitleText, 1);
}

void ShowContinuePrompt(int row) { CenterText(ContinueText, row); }

void ContinuePrompt(int row, ColorPair pair) {
  SetColorPair(pair);
  ShowContinuePrompt(row);
  WaitForKey();
}

}  // namespace tarvek
