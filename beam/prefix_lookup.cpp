#include "prefix_lookup.h"

#include <algorithm>
#include <utility>

#include "callsign_lookup.h"
#include "callsign_row.h"
#include "console.h"
#include "country_file_path.h"
#include "look.h"
#include "list_page.h"
#include "window.h"

namespace {

void AskForPrefix(PrefixLookupState& state) {
  SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
  ClearScreen();
  ColorPair window = SchemeColors(SchemeElement::LookupWindow, state.ColorFlag);
  DrawWindow(7, 22, 11, 60, window.Foreground, window.Background, WindowLayout::Plain, FrameStyle::DoubleTopBottom, BlackShadow,
             ExplodeMode::ProportionalStep, "");
  MoveCursor(8, 25);
  PrintText(Target::Screen, "Enter a prefix, 4 letters maximum ", WithLineEnd);
  MoveCursor(10, 38);
  state.TypedPrefix = UpperCaseLetters(PromptText("", NoQuestionMark, NoLineEnd));
}

ColorPair PromptColors(const PrefixLookupState& state) {
  return SchemeColors(SchemeElement::PagePrompt, state.ColorFlag);
}

// The typed text as a callsign, on the page below the rows: its row where
// the next row would stand, then the line that says how it was resolved.
// The country file is read here only, once a run has shown no row.
void ShowCallsign(const PrefixLookupState& state) {
  std::filesystem::path countryFile =
      state.CountryFilePlaces.empty() ? FindCountryFile(InstalledDataDirectory()) : FirstExistingFile(state.CountryFilePlaces);
  CallsignAnswer answer =
      AnswerCallsign(state.TypedPrefix, countryFile, state.StationLatitude, state.StationLongitude, state.StoredRows);

  SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
  // Below the rows of the page, which start on row 5; even a full page of
  // 18 rows leaves rows 23 and 24 for the row and the line.
  int row = 5 + state.Pages.RowsOnPage;
  if (answer.HasRow) {
    BeamEntry entry;
    entry.Prefix = answer.Prefix;
    entry.Place = answer.Place;
    entry.Bearing = answer.Beam.Bearing;
    entry.Range = answer.Beam.Range;
    MoveCursor(row, 1);
    PrintListRow(Target::Screen, entry);
    ++row;
  }
  // 78 characters at most: from column 3, under the "Prefix" heading, the
  // line ends at column 80 at the latest.
  MoveCursor(row, 3);
  PrintText(Target::Screen, answer.Line, NoLineEnd);
}

// A fresh state for a run, with the station kept and the prefix asked for.
void StartLookup(const StationRecord& station, PrefixLookupState& state) {
  PrefixLookupState fresh;
  fresh.CountryFilePlaces = std::move(state.CountryFilePlaces);
  state = std::move(fresh);
  state.ColorFlag = ColorFlag();
  state.StationLatitude = station.Latitude;
  state.StationLongitude = station.Longitude;
  AskForPrefix(state);
}

void StartPageWhenDue(PrefixLookupState& state) {
  if (PageDue(state.Pages)) StartListPage(state.ColorFlag);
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
  if (state.RowsShown == 0) ShowCallsign(state);
  ContinuePrompt(25, PromptColors(state));
  return BeamAnswer::ReturnToMenu;
}

BeamAnswer PrefixLookup(const BeamEntry& entry, const StationRecord& station, PrefixLookupState& state) {
  if (entry.RecordNumber == 1) StartLookup(station, state);
  StartPageWhenDue(state);
  bool shown = PrefixMatches(entry.Prefix, state.TypedPrefix);
  if (shown) {
    PrintListRow(Target::Screen, entry);
    ++state.RowsShown;
    state.StoredRows.clear();
  } else if (state.RowsShown == 0 && MayAnswerCallsign(entry.Prefix, state.TypedPrefix)) {
    state.StoredRows.push_back(entry);
  }

  // Each full page ends in the prompt; the file's last record ends the run.
  switch (AfterEntry(state.Pages, entry, shown)) {
    case PageEnd::None: break;
    case PageEnd::PageFull:
      ContinuePrompt(25, PromptColors(state));
      ClearScreen();
      break;
    case PageEnd::LastRecord: return EndLookup(state);
  }
  return BeamAnswer::GoOn;
}

void PrefixLookupWithoutRecords(const StationRecord& station, PrefixLookupState& state) {
  StartLookup(station, state);
  StartPageWhenDue(state);
  EndLookup(state);
}
