// Screen layout helpers: centring on a row, between columns and on the
// printer, the display test, the title bar, the continue prompt and the
// colour scheme of every screen.
#pragma once

#include <cstdint>
#include <string_view>

struct ColorPair {
  int Foreground = 7;
  int Background = 0;
  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

// Every element of every screen that takes its colours from the scheme.
enum class SchemeElement {
  TitleScreen,           // start-up: cleared screen and rows 3 to 8
  TitleWindow,           // start-up: window and introduction
  TitlePrompt,           // start-up: continue prompt on row 23
  MenuScreen,            // main menu: cleared screen
  MenuWindow,            // main menu: window, hint line, items
  MenuHighlight,         // main menu: highlighted item
  TitleBar,              // the title bar on row 1 (menu, listing, lookup)
  NoticeScreen,          // closing notice: cleared screen and rows 3 to 8
  NoticeWindow,          // closing notice: window and text
  ListScreen,            // listing and lookup pages: cleared screen, headings, rows
  ListNotesWindow,       // listing: the explanation window and its notes
  PagePrompt,            // listing and lookup: continue prompt on row 25
  PrinterScreen,         // printed listing: cleared screen
  PrinterWindow,         // printed listing: notice windows and texts
  LookupWindow,          // lookup: prompt window, prompt and typed prefix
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
};

// Shadow colour of the windows that have one (black); -1 means no shadow.
inline constexpr int BlackShadow = 0;
inline constexpr int NoShadow = -1;

// The pair of an element for the screen's colour flag.
ColorPair SchemeColors(SchemeElement element, bool colorFlag);

// SetColors with a pair.
void SetColorPair(ColorPair pair);

// Prints text centred on a row: column (80 - length) / 2, rounded down; no line end.
void CenterText(std::string_view text, int row);

// Prints text centred between two columns, with a line end; prints nothing
// when the text is wider than the band.
void CenterBetween(std::string_view text, int row, float left, float right);

// Prints text centred on a printer line, with a line end.
void CenterLprint(std::string_view text);

// 1 for a colour display, 0 for a monochrome one (the video controller's port
// byte 0xB4). The console answers it from the terminal.
int IsColorDisplay();
int IsColorDisplayFor(std::uint8_t videoPortByte);

// Row 1 filled with blanks in the title-bar colours and "TARVEK Version 1.0" centred on it.
void DrawTitleBar(bool colorFlag);

// ".....Press any key to continue....." centred on a row, in the colours set now.
void ShowContinuePrompt(int row);

// The prompt in a pair, then a wait for any key, which is discarded.
void ContinuePrompt(int row, ColorPair pair);

// A real value as a screen row or column: the nearest whole number, halves to the even neighbour.
int RoundToEven(double value);

inline constexpr std::string_view TitleText = "TARVEK Version 1.0";
inline constexpr std::string_view ContinueText = ".....Press any key to continue.....";
