#include "prefix_lookup.h"

#include "console.h"
#include "layout.h"
#include "list_page.h"
#include "window.h"

namespace {

void AskForPrefix(PrefixLookupState& state) {
  SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
  ClearScreen();
  ColorPair window = SchemeColors(SchemeElement::LookupWindow, state.ColorFlag);
  DrawWindow(7, 22, 11, 60, window.Foreground, window.Background, Plain, DoubleTopBottom, BlackShadow,
             ProportionalStep, "");
  MoveCursor(8, 25);
  PrintText(Screen, "Enter a prefix, 4 letters maximum ", WithLineEnd);
  MoveCursor(10, 38);
  state.TypedPrefix = UpperCaseLetters(PromptText("", NoQuestionMark, NoLineEnd));
}

ColorPair PromptColors(const PrefixLookupState& state) {
  return SchemeColors(SchemeElement::PagePrompt, state.ColorFlag);
}

}  // namespace

std::string UpperCaseLetters(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

bool PrefixMatches(std::string_view storedPrefix, std::string_view typedPrefix) {
  return storedPrefix.substr(0, typedPrefix.size()) == typedPrefix;
}

BeamAnswer EndLookup(const PrefixLookupState& state) {
  ContinuePrompt(25, PromptColors(state));
  return BeamAnswer::ReturnToMenu;
}

BeamAnswer PrefixLookup(const BeamEntry& entry, PrefixLookupState& state) {
  if (entry.RecordNumber == 1) {
    state = PrefixLookupState{};
    state.ColorFlag = IsColorDisplay() != 0;
    AskForPrefix(state);
  }
  if (state.PageLine == 2) {
    StartListPage(state.ColorFlag);
    state.PageLine = 3;
  }
  if (PrefixMatches(entry.Prefix, state.TypedPrefix)) {
    PrintListRow(entry);
    ++state.PageLine;
    ++state.RowsShown;
  }

  // The file's last record ends the run; when it also fills the page, the
  // one prompt serves both.
  if (entry.RecordNumber == entry.RecordCount) return EndLookup(state);
  if (state.PageLine == LookupPageRows + 3) {
    ContinuePrompt(25, PromptColors(state));
    state.PageLine = 2;
    ClearScreen();
  }
  return BeamAnswer::GoOn;
}
