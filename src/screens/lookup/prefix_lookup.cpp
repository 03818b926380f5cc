#include "screens/lookup/prefix_lookup.h"

#include <algorithm>
#include <utility>

#include "model/answer/callsign_lookup.h"
#include "model/answer/place_detail.h"
#include "model/country/country_file_path.h"
#include "model/geo/long_path.h"
#include "model/map_model/world.h"
#include "model/time_zone/zone_lookup.h"
#include "model/typed/bearing_text.h"
#include "model/typed/utc_date.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/layout.h"
#include "runtime/windows/window.h"
#include "screens/listings/list_page.h"
#include "screens/map_screen/map_screen.h"
#include "system/rotator/rotator_config.h"
#include "system/rotator/rotator_line.h"
#include "system/rotator/rotator_session.h"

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

// How often the page asks a turning rotator where it stands, between keys.
constexpr int RotatorPollMs = 300;

// The one place a page ends on, and the first row free below its row.
struct OnePlace {
  AnsweredPlace Place;
  int NextRow = 0;
};

// A line from column 3 on a row of the page, blanked to column 80 first.
void ShowRowLine(int row, const std::string& line) {
  MoveCursor(row, 3);
  PrintText(Target::Screen, ShownRotatorText(line, RotatorMessageWidth), NoLineEnd);
  PrintText(Target::Screen, std::string(RotatorMessageWidth - std::min(line.size(), RotatorMessageWidth), ' '),
            NoLineEnd);
}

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

// The moment of the local times: the state's, else the system clock's.
std::chrono::sys_seconds LocalMoment(const PrefixLookupState& state) {
  return state.Moment.value_or(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

// The zones at both ends, from ZONES.DAT as the data files are found.
EndZones FindEndZones(const PrefixLookupState& state, const GeoPosition& place) {
  std::string error;
  std::optional<ZoneGrid> grid = LoadZoneGrid(FindZoneFile(InstalledDataDirectory()), error);
  return ZonesAtBothEnds(grid ? &*grid : nullptr, std::string(ZoneFileName) + ": " + error,
                         state.Answer.Station.Position, place);
}

// What the page shows of one place, for its prompt.
struct ShownDetail {
  BothPaths Paths;
  int RotatorRow = 0;    // the row left for the rotator (after one empty row)
  int LocalTimeRow = 0;  // the first of the two rows of the local times; 0 for none
  EndZones Zones;
};

// Both paths, the sun times and the local times under the rows, after one empty row.
ShownDetail ShowPlaceDetail(const PrefixLookupState& state, const OnePlace& place) {
  ShownDetail shown;
  shown.Zones = FindEndZones(state, place.Place.Position);
  PlaceDetail detail =
      DescribePlace(state.Answer.Station, place.Place.Position, state.Date.value_or(std::chrono::sys_days{}),
                    state.Unit, &shown.Zones, LocalMoment(state));
  SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
  int row = place.NextRow + 1;
  if (detail.LocalTimeLine >= 0) shown.LocalTimeRow = row + detail.LocalTimeLine;
  for (const std::string& line : detail.Lines) {
    if (!line.empty()) {
      MoveCursor(row, 3);
      PrintText(Target::Screen, line, NoLineEnd);
    }
    ++row;
  }
  shown.RotatorRow = row + 1;
  shown.Paths = detail.Paths;
  return shown;
}

// The two local times drawn again for the moment (a row that stays the same
// sends nothing), and the cursor back at the end of the prompt.
void ShowLocalTimes(const PrefixLookupState& state, const ShownDetail& shown) {
  if (shown.LocalTimeRow == 0) return;
  SetColorPair(SchemeColors(SchemeElement::ListScreen, state.ColorFlag));
  std::vector<std::string> lines = LocalTimeLines(shown.Zones, LocalMoment(state));
  for (std::size_t i = 0; i < lines.size(); ++i) ShowRowLine(shown.LocalTimeRow + static_cast<int>(i), lines[i]);
  SetColorPair(PromptColors(state));
  ShowContinuePrompt(25);
}

bool IsKey(const std::string& key, char letter) {
  return key.size() == 1 && (key[0] == letter || key[0] == letter - 'A' + 'a');
}

// What the rotator's row says of the map's key.
constexpr const char* MapKeyLine = "M shows the map of the world from the station";
constexpr const char* MapKeyAfterOffer = "; M the map";

// The end prompt of a page with one place in full. M shows the map (the
// rotator's row, or the row under the sun times without a rotator, names
// the key) and brings the page back as it was; the local times are drawn
// again at each minute, the page sleeping between; with a ROTATOR.CFG, a fault
// in the file is said on that row, and a rotator is offered for a place with
// two paths: R (short path) and L (long path), while it turns the row shows
// its reports between short waits for a key. Any other key leaves the page;
// the rotator is never waited for.
void PlacePrompt(const PrefixLookupState& state, const OnePlace& place, const ShownDetail& shown) {
  const BothPaths& paths = shown.Paths;
  const int row = shown.RotatorRow;
  ColorPair rows = SchemeColors(SchemeElement::ListScreen, state.ColorFlag);
  auto showLine = [&](const std::string& line) {
    SetColorPair(rows);
    ShowRowLine(row, line);
  };
  RotatorSetup setup = ReadRotatorConfig(".");
  bool rotator = setup.State == RotatorSetupState::Ready && paths.Kind == PathKind::Directions;
  std::string keyLine = MapKeyLine;
  if (rotator) keyLine = RotatorOfferLine(paths.ShortBearing, paths.LongBearing) + MapKeyAfterOffer;
  if (setup.State == RotatorSetupState::Fault) {
    // The fault on the rotator's row, the map's key on the next.
    showLine(setup.Message);
    SetColorPair(rows);
    ShowRowLine(row + 1, MapKeyLine);
  } else {
    showLine(keyLine);
  }
  SetColorPair(PromptColors(state));
  ShowContinuePrompt(25);
  std::optional<RotatorSession> session;
  if (rotator) session.emplace(setup.Config);
  bool turning = false;
  auto showReport = [&] {
    RotatorReport report = session->Poll();
    showLine(RotatorReportLine(report));
    turning = report.Step == RotatorStep::Turning;
  };
  while (true) {
    // Until a key, the next minute, or (while the rotator turns) its next report.
    int wait = MillisecondsToNextMinute(std::chrono::system_clock::now());
    if (turning) wait = std::min(wait, RotatorPollMs);
    std::string key = WaitForKeyMs(wait);
    if (IsKey(key, 'M')) {
      MapScreenPlace mapPlace{place.Place.Prefix, place.Place.Place, place.Place.Position};
      std::string fault =
          ShowMapScreen(state.Answer.Station.Position, mapPlace, state.Unit, FindWorldFile(InstalledDataDirectory()));
      if (!fault.empty()) showLine("The map cannot be drawn: " + fault);
      // The page as it was, at the minute the map is left.
      ShowLocalTimes(state, shown);
      continue;
    }
    if (session && IsKey(key, 'R')) {
      session->Turn(paths.ShortBearing);
      turning = true;
    } else if (session && IsKey(key, 'L')) {
      session->Turn(paths.LongBearing);
      turning = true;
    } else if (!key.empty()) {
      break;
    } else {
      ShowLocalTimes(state, shown);
    }
    if (turning) showReport();
  }
  // Where the rotator stands as the page is left.
  if (turning) showReport();
}

// A fresh state for a run, with the station kept and the prefix asked for.
void StartLookup(const RunStation& station, PrefixLookupState& state) {
  PrefixLookupState fresh;
  fresh.Unit = state.Unit;
  fresh.CountryFilePlaces = std::move(state.CountryFilePlaces);
  fresh.Date = state.Date ? state.Date : std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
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
  BothPaths paths = ComputeBothPaths(station, row.Position);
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

BeamAnswer EndLookup(const PrefixLookupState& state) {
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
  ShownDetail shown;
  if (place) shown = ShowPlaceDetail(state, *place);
  if (shown.Paths.Kind != PathKind::NoAnswer) {
    PlacePrompt(state, *place, shown);
  } else {
    ContinuePrompt(25, PromptColors(state));
  }
  return BeamAnswer::ReturnToMenu;
}

BeamAnswer PrefixLookup(const BeamEntry& entry, const RunStation& station, PrefixLookupState& state) {
  if (entry.RecordNumber == 1) StartLookup(station, state);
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
  return BeamAnswer::GoOn;
}

void PrefixLookupWithoutRecords(const RunStation& station, PrefixLookupState& state) {
  StartLookup(station, state);
  if (!state.Answer.Query.Sector) StartPageWhenDue(state);
  EndLookup(state);
}

}  // namespace tarvek
