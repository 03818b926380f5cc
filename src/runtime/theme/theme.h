// The theme of trvmain's screens: the colour scheme of every element, the
// title bar and the continue prompt.
#pragma once

#include <string_view>

#include "model/version/version.h"
#include "runtime/windows/layout.h"

namespace tarvek {

// Every element of every screen that takes its colours from the scheme.
enum class SchemeElement {
  TitleScreen,      // start-up: cleared screen and rows 3 to 8
  TitleWindow,      // start-up: window and introduction
  TitlePrompt,      // start-up: continue prompt on row 23
  MenuScreen,       // main menu: cleared screen
  MenuWindow,       // main menu: window, hint line, items
  MenuHighlight,    // main menu: highlighted item
  TitleBar,         // the title bar on row 1 (menu, listing, lookup)
  NoticeScreen,     // closing notice: cleared screen and rows 3 to 8
  NoticeWindow,     // closing notice: window and text
  ListScreen,       // listing and lookup pages: cleared screen, headings, rows
  ListNotesWindow,  // listing: the explanation window and its notes
  PagePrompt,       // listing and lookup: continue prompt on row 25
  PrinterScreen,    // printed listing: cleared screen
  PrinterWindow,    // printed listing: notice windows and texts
  LookupWindow,     // lookup: prompt window, prompt and typed prefix
  SpotsRow,         // DX cluster page: a spot of the last 30 minutes
  SpotsOldRow,      // DX cluster page: an older spot, dim
  SpotsSelected,    // DX cluster page: the selected spot
};

struct SchemeEntry {
  SchemeElement Element;
  ColorPair Color;
  ColorPair Monochrome;
};

inline constexpr SchemeEntry ColorScheme[] = {
    {SchemeElement::TitleScreen, {14, 1}, {7, 0}},
    {SchemeElement::TitleWindow, {0, 4}, {7, 0}},
    {SchemeElement::TitlePrompt, {31, 4}, {31, 0}},
    {SchemeElement::MenuScreen, {4, 1}, {7, 0}},
    {SchemeElement::MenuWindow, {14, 4}, {7, 0}},
    {SchemeElement::MenuHighlight, {4, 15}, {16, 15}},
    {SchemeElement::TitleBar, {14, 4}, {7, 0}},
    {SchemeElement::NoticeScreen, {14, 1}, {7, 0}},
    {SchemeElement::NoticeWindow, {0, 4}, {7, 0}},
    {SchemeElement::ListScreen, {14, 1}, {7, 0}},
    {SchemeElement::ListNotesWindow, {0, 4}, {7, 0}},
    {SchemeElement::PagePrompt, {31, 1}, {31, 1}},  // the same pair on both displays
    {SchemeElement::PrinterScreen, {14, 1}, {7, 0}},
    {SchemeElement::PrinterWindow, {14, 4}, {7, 0}},
    {SchemeElement::LookupWindow, {14, 4}, {7, 0}},
    // A monochrome display has nothing dimmer than its normal text: the
    // fresh spots are bright there, the old ones normal.
    {SchemeElement::SpotsRow, {14, 1}, {15, 0}},
    {SchemeElement::SpotsOldRow, {7, 1}, {7, 0}},
    {SchemeElement::SpotsSelected, {0, 3}, {0, 7}},
};

// The pair of an element for the screen's colour flag.
ColorPair SchemeColors(SchemeElement element, bool colorFlag);

// Row 1 filled with blanks in the title-bar colours and the title text centred on it.
void DrawTitleBar(bool colorFlag);

// ".....Press any key to continue....." centred on a row, in the colours set now.
void ShowContinuePrompt(int row);

// The prompt in a pair, then a wait for any key, which is discarded.
void ContinuePrompt(int row, ColorPair pair);

// "TARVEK Version 1.0", with the version of the build.
inline constexpr std::string_view TitleText = "TARVEK Version " TARVEK_VERSION;
inline constexpr std::string_view ContinueText = ".....Press any key to continue.....";

}  // namespace tarvek
