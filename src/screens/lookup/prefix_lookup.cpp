#include "screens/lookup/prefix_lookup.h"

#include <algorithm>
#include <utility>

#include "model/answer/callsign_lookup.h"
#include "model/country/country_file_path.h"
#include "model/geo/long_path.h"
#include "model/typed/bearing_text.h"
#include "model/typed/utc_date.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/layout.h"
#include "runtime/windows/window.h"
#include "screens/listings/list_page.h"
#include "screens/place_page/place_page.h"

namespace tarvek {

namespace {

void DrawPrefixWindow(const PrefixLookupState& state, ExplodeMode explode) {
  SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
  ClearScreen();
  ColorPair window = SchemeColors(SchemeElement::LookupWindow, state.ColorFlag);
  DrawWindow(7, 22, 11, 60, window.Foreground, window.Background, WindowLayout::Plain, FrameStyle::DoubleTopBottom,
             BlackShadow, explode, "");
  MoveCursor(8, 25);
  PrintText(Target::Screen, "Enter a prefix, 4 letters maximum ", WithLineEnd);
}

// Asks until the text is a prefix, a callsign, a bearing or a sector: a
// text meant as a bearing that is none (360, 250-) is refused on the row
// under the window, which is drawn again for the next answer.
LookupQuery AskForPrefix(const PrefixLookupState& state) {
  DrawPrefixWindow(state, ExplodeMode::ProportionalStep);
  while (true) {
    MoveCursor(10, 38);
    LookupQuery query = ReadLookupQuery(PromptText("", NoQuestionMark, NoLineEnd));
    if (!query.Refused) return query;
    DrawPrefixWindow(state, ExplodeMode::NoExplode);
    SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
    CenterText(BearingTextHelp, 13);
  }
}

ColorPair PromptColors(const PrefixLookupState& state) {
  return SchemeColors(SchemeElement::PagePrompt, state.ColorFlag);
}

// The one place a page ends on, and the first row free below its row.
struct OnePlace {
  ListPlace Place;
  int NextRow = 0;
};

// The typed text as a callsign, on the page below the rows: its row where
// the next row would stand, then the line that says how it was resolved.
// Answers the row after them.
int ShowCallsign(const PrefixLookupState& state, const CallsignAnswer& answer) {
  SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
  // Below the rows of the page, which start on row 5; even a full page of
  // 18 rows leaves rows 23 and 24 for the row and the line.
  int row = 5 + state.Pages.RowsOnPage;
  if (answer.HasRow) {
    MoveCursor(row, 1);
    PrintListRow(Target::Screen, CallsignAnswerRow(answer), state.Unit);
    ++row;
  }
  // 78 characters at most: from column 3, under the "Prefix" heading, the
  // line ends at column 80 at the latest.
  MoveCursor(row, 3);
  PrintText(Target::Screen, answer.Line, NoLineEnd);
  return row + 1;
}

// A fresh state for a run, with the station kept and the prefix asked for.
void StartLookup(const RunStation& station, PrefixLookupState& state) {
  PrefixLookupState fresh;
  fresh.Unit = state.Unit;
  fresh.CountryFilePlaces = std::move(state.CountryFilePlaces);
  fresh.Date = state.Date;
  fresh.Moment = state.Moment;
  state = std::move(fresh);
  state.ColorFlag = ColorFlag();
  state.Answer = StartLookupAnswer(AskForPrefix(state), station.Position);
}

void StartPageWhenDue(PrefixLookupState& state) {
  if (PageDue(state.Pages)) StartListPage(state.ColorFlag);
}

// A row of a long-path sector as the page shows it: the long path's
// bearing (the short one turned half round, as the sector took it) and its
// range, the figures its one-place page gives.
BeamEntry LongPathRow(BeamEntry row, const ListStation& station) {
  BothPaths paths = ComputeBothPaths(station, row.Position, PlaceOfRow(row).Beam);
  row.Bearing = (row.Bearing + 180) % 360;
  row.Range = paths.LongMiles;
  row.Kilometres = paths.LongKilometres;
  return row;
}

// The places of the sector in pages of the lookup's own, each headed on
// row 2 by what was asked and the count; a full page ends in the prompt
// when more follow. A long-path sector's rows give the long path.
void ShowSector(const PrefixLookupState& state, const LookupEnd& end) {
  const bool longPath = state.Answer.Query.Sector && state.Answer.Query.Sector->LongPath;
  auto startPage = [&] {
    StartListPage(state.ColorFlag);
    MoveCursor(2, 3);
    PrintText(Target::Screen, end.SectorHeading, NoLineEnd);
    MoveCursor(5, 1);
  };
  Pager pages{LookupPageRows};
  if (end.SectorRows.empty()) startPage();
  for (std::size_t i = 0; i < end.SectorRows.size(); ++i) {
    if (PageDue(pages)) startPage();
    PrintListRow(Target::Screen, longPath ? LongPathRow(end.SectorRows[i], state.Answer.Station) : end.SectorRows[i],
                 state.Unit);
    if (++pages.RowsOnPage == LookupPageRows && i + 1 < end.SectorRows.size()) {
      ContinuePrompt(25, PromptColors(state));
      ClearScreen();
      pages.PageOpen = false;
    }
  }
}

}  // namespace

LoopAnswer EndLookup(const PrefixLookupState& state) {
  // The country file is looked for only once a run has shown no row.
  LookupEnd end = FinishLookupAnswer(state.Answer, [&state] {
    return state.CountryFilePlaces.empty() ? FindCountryFile(InstalledDataDirectory())
                                           : FirstExistingFile(state.CountryFilePlaces);
  });
  std::optional<OnePlace> place;
  if (state.Answer.Query.Sector) {
    ShowSector(state, end);
    if (end.Place) place = OnePlace{*end.Place, 6};
  } else if (end.Callsign) {
    int next = ShowCallsign(state, *end.Callsign);
    if (end.Place) place = OnePlace{*end.Place, next};
  } else if (end.Place) {
    place = OnePlace{*end.Place, 5 + state.Pages.RowsOnPage};
  }
  PlacePageSettings settings{state.Unit, state.ColorFlag,
                             state.Date.value_or(std::chrono::floor<std::chrono::days>(UtcNow())), state.Moment};
  if (!place || !ShowPlacePage(state.Answer.Station, place->Place, place->NextRow, settings)) {
    ContinuePrompt(25, PromptColors(state));
  }
  return LoopAnswer::ReturnToMenu;
}

LoopAnswer PrefixLookup(const BeamEntry& entry, const RunStation&, PrefixLookupState& state) {
  // A sector's places are gathered in file order and shown once the last
  // record is seen.
  bool sector = state.Answer.Query.Sector.has_value();
  if (!sector) StartPageWhenDue(state);
  bool shown = OfferLookupRow(state.Answer, entry);
  if (shown) PrintListRow(Target::Screen, entry, state.Unit);

  // Each full page ends in the prompt; the file's last record ends the run.
  switch (AfterEntry(state.Pages, entry, shown)) {
    case PageEnd::None: break;
    case PageEnd::PageFull:
      ContinuePrompt(25, PromptColors(state));
      ClearScreen();
      break;
    case PageEnd::LastRecord: return EndLookup(state);
  }
  return LoopAnswer::GoOn;
}

StationFileState RunPrefixLookup(PrefixLookupState& state) {
  RecordLoopOutput output;
  // The prefix is asked once the files are open, before the first record.
  output.Start = [&state](const RunStation& station) { StartLookup(station, state); };
  output.Each = [&state](const BeamEntry& entry, const RunStation& station) {
    return PrefixLookup(entry, station, state);
  };
  // A callsign gets its answer from the country file even when QTH.DAT holds no row.
  output.WhenEmpty = [&state](const RunStation&) {
    if (!state.Answer.Query.Sector) StartPageWhenDue(state);
    EndLookup(state);
  };
  return RunRecordLoop(output);
}

}  // namespace tarvek
