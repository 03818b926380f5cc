#include "screens/spots_page/spots_page.h"

#include <poll.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/country/country_file.h"
#include "model/country/country_file_path.h"
#include "model/records/record_fields.h"
#include "model/spots/cluster_config.h"
#include "model/spots/spot_answer.h"
#include "model/spots/spot_filter.h"
#include "model/typed/utc_date.h"
#include "runtime/console/console.h"
#include "runtime/console/keys.h"
#include "runtime/record_loop/record_loop.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/layout.h"
#include "screens/spots_page/spots_board.h"
#include "screens/spots_page/spots_map.h"
#include "screens/spots_page/spots_place.h"
#include "screens/spots_page/spots_rows.h"
#include "screens/spots_page/spots_view.h"

namespace tarvek {

namespace {

using namespace std::chrono;

constexpr int PromptRow = 25;
constexpr const char* FilterPrompt = "Filter (20m CW EU 250-290 JA), Enter for none: ";

struct Page {
  const SpotsPageOptions& Options;
  RunStation Station;
  ClusterSession Session;
  SpotsView View;
};

// A row of text from column 1, in a pair.
void PutRow(int row, const std::string& text, ColorPair pair) {
  SetColorPair(pair);
  MoveCursor(row, 1);
  std::string line = text.substr(0, ScreenColumns);
  line.resize(ScreenColumns, ' ');
  PrintText(Target::Screen, line, NoLineEnd);
}

// The connection closes however the page is left (Esc, Ctrl+C, a signal).
struct SessionClosed {
  ClusterSession& Session;
  ~SessionClosed() { StopCluster(Session); }
};

ClusterClock::time_point SteadyNow(const Page& page) {
  return page.Options.SteadyNow ? page.Options.SteadyNow() : ClusterClock::now();
}

sys_time<milliseconds> UtcNow(const Page& page) {
  return page.Options.UtcNow ? floor<milliseconds>(page.Options.UtcNow()) : UtcNowMilliseconds();
}

sys_seconds UtcSeconds(const Page& page) { return floor<seconds>(UtcNow(page)); }

void DrawPage(Page& page) {
  page.View.State = PageClusterState(page.Session, SteadyNow(page), UtcNow(page));
  DrawSpotsPage(page.View, UtcSeconds(page));
}

// Milliseconds from now to when the page must wake without a key or a
// line: the connection's deadline or the next whole minute of the UTC
// clock, whichever comes first (at least 1).
int WaitMs(const Page& page) {
  long long wait = MillisecondsToNextMinute(UtcNow(page));
  ClusterClock::time_point deadline = ClusterDeadline(page.Session);
  if (deadline != ClusterClock::time_point::max()) {
    auto toDeadline = duration_cast<milliseconds>(deadline - SteadyNow(page)).count();
    // A deadline a fraction of a millisecond ahead is waited for whole.
    if (deadline - SteadyNow(page) > duration_cast<ClusterClock::duration>(milliseconds(toDeadline))) ++toDeadline;
    wait = std::min(wait, static_cast<long long>(toDeadline));
  }
  return static_cast<int>(std::clamp(wait, 1LL, 60000LL));
}

// What the node sent, taken onto the board; one tone for the new live
// spots that pass the filter, when the tone is on.
void TakeLines(Page& page) {
  std::vector<std::string> lines;
  ClusterStep(page.Session, SteadyNow(page), lines);
  if (TakeSpotLines(page.View, lines, UtcSeconds(page)) && page.View.Tone) {
    DrawPage(page);
    PlayTone(SpotToneHertz, SpotToneTicks);
  }
}

bool IsLetter(const std::string& key, char letter) {
  return key.size() == 1 && (key[0] == letter || key[0] == letter - 'A' + 'a');
}

// The filter's line on the last row, starting with text and the cursor at
// its end: printable keys are put in at the cursor, Left, Right, Home, End,
// Backspace and Del edit it. Enter gives the line; Esc gives nothing.
std::optional<std::string> EditFilterLine(const Page& page, std::string text) {
  ColorPair screen = SchemeColors(SchemeElement::ListScreen, page.View.ColorFlag);
  const std::size_t promptWidth = std::string_view(FilterPrompt).size();
  // The cursor stays on the row: its last column is kept free.
  const std::size_t room = static_cast<std::size_t>(ScreenColumns) - promptWidth - 1;
  if (text.size() > room) text.resize(room);
  std::size_t at = text.size();
  while (true) {
    std::string line(FilterPrompt);
    line.append(text);
    PutRow(PromptRow, line, screen);
    MoveCursor(PromptRow, static_cast<int>(promptWidth + at) + 1);
    std::string key = WaitForKey();
    if (key == KeyEscape) return std::nullopt;
    if (key == KeyEnter) return text;
    if (key == KeyBackspace) {
      if (at > 0) text.erase(--at, 1);
    } else if (key == ExtendedKey(ScanDelete)) {
      if (at < text.size()) text.erase(at, 1);
    } else if (key == KeyLeft) {
      if (at > 0) --at;
    } else if (key == KeyRight) {
      if (at < text.size()) ++at;
    } else if (key == KeyHome) {
      at = 0;
    } else if (key == KeyEnd) {
      at = text.size();
    } else if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F && text.size() < room) {
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), key[0]);
      ++at;
    }
  }
}

// "/": a filter typed on the last row, starting with the filter's text. Esc
// leaves the filter as it was, an empty line takes it away; one that is
// not understood is said there and the filter stays as it was.
void AskForFilter(Page& page) {
  page.View.Message.clear();
  DrawPage(page);
  std::optional<std::string> text = EditFilterLine(page, SpotFilterText(page.View.Board.Filter));
  if (!text) return;
  SpotFilterRead read = ReadSpotFilter(*text);
  if (!read.Ok) {
    page.View.Message = read.Error;
    return;
  }
  SetBoardFilter(page.View.Board, read.Filter);
}

// "B": the filter's band steps on, 160 m to 70 cm, then no band again.
void StepBand(Page& page) {
  SpotFilter filter = page.View.Board.Filter;
  if (!filter.SpotBand) {
    filter.SpotBand = Band::B160m;
  } else {
    Band next = NextBand(*filter.SpotBand);
    if (next == Band::Other || next == Band::B160m) {
      filter.SpotBand.reset();
    } else {
      filter.SpotBand = next;
    }
  }
  SetBoardFilter(page.View.Board, filter);
}

// A page that says why there is no node to watch, until a key.
void ShowSetupProblem(bool colorFlag, const std::string& line) {
  ColorPair screen = SchemeColors(SchemeElement::ListScreen, colorFlag);
  SetColorPair(screen);
  ClearScreen();
  DrawTitleBar(colorFlag);
  // A fault says the file's name already ("CLUSTER.CFG line 1: ...").
  std::string said = line.rfind(ClusterConfigName, 0) == 0 ? line : std::string(ClusterConfigName) + ": " + line;
  PutRow(3, "  " + said, screen);
  ContinuePrompt(PromptRow, SchemeColors(SchemeElement::PagePrompt, colorFlag));
}

// The station and every row of QTH.DAT, read once for the page.
StationFileState ReadStationAndRows(RunStation& station, std::vector<BeamEntry>& rows) {
  return RunRecordLoop(
      [&](const BeamEntry& entry, const RunStation& run) {
        if (entry.RecordNumber == 1) station = run;
        rows.push_back(entry);
        return LoopAnswer::GoOn;
      },
      [&](const RunStation& run) { station = run; });
}

// Reacts to a key; false for Esc.
bool TakeKey(Page& page, const std::string& key) {
  SpotsBoard& board = page.View.Board;
  // Esc while a message is said takes the message away; the next leaves.
  if (key == KeyEscape) {
    if (page.View.Message.empty()) return false;
    page.View.Message.clear();
    return true;
  }
  page.View.Message.clear();
  if (key == KeyUp) MoveSelection(board, -1);
  else if (key == KeyDown) MoveSelection(board, 1);
  else if (key == KeyPageUp) PageSelection(board, -1);
  else if (key == KeyPageDown) PageSelection(board, 1);
  else if (key == KeyHome) SelectNewest(board);
  else if (key == KeyEnd) SelectOldest(board);
  else if (key == "/") AskForFilter(page);
  else if (IsLetter(key, 'B')) StepBand(page);
  else if (IsLetter(key, 'A')) page.View.Tone = !page.View.Tone;
  else if (key == KeyEnter) {
    if (const BoardSpot* spot = SelectedSpot(board)) {
      BoardSpot shown = *spot;
      SpotPlaceOptions place{page.Options.Unit, page.Options.Date.value_or(floor<days>(UtcSeconds(page)))};
      ShowSpotPlace(shown, page.Station, place);
    }
  } else if (IsLetter(key, 'M')) {
    std::string fault = ShowSpotsMap(board, page.Station.Position.Position, page.Options.Unit);
    if (!fault.empty()) page.View.Message = "The map cannot be drawn: " + fault;
  }
  return true;
}

}  // namespace

StationFileState WatchCluster(const SpotsPageOptions& options) {
  bool colorFlag = ColorFlag();
  ClusterSetup setup = ReadClusterConfig(".");
  if (setup.State != ClusterSetupState::Ready) {
    ShowSetupProblem(colorFlag, setup.State == ClusterSetupState::Fault ? setup.Message : "it names no node");
    return StationFileState::Usable;
  }
  Page page{options, {}, {}, {}};
  page.View.ColorFlag = colorFlag;
  page.View.Unit = options.Unit;
  std::vector<BeamEntry> rows;
  StationFileState state = ReadStationAndRows(page.Station, rows);
  if (state != StationFileState::Usable) return state;
  std::string call = setup.Config.Call;
  if (call.empty()) call = TrimTrailingBlanks(page.Station.Record.Callsign);
  std::filesystem::path countryFile = options.CountryFilePlaces.empty() ? FindCountryFile(InstalledDataDirectory())
                                                                        : FirstExistingFile(options.CountryFilePlaces);
  CountryFileLoad load;
  if (countryFile.empty()) {
    load.Error = std::string("no country file (") + CountryFileName + ")";
  } else {
    load = LoadCountryFile(countryFile);
  }
  page.View.Answerer = PrepareSpotAnswerer(std::move(load), page.Station.Position, std::move(rows), options.Unit);
  page.View.Board.Station = page.Station.Position;
  page.View.Board.PageRows = SpotsPageRows;
  page.Session = StartCluster(setup.Config, call, SteadyNow(page));
  page.View.Node = ClusterAddressText(setup.Config);
  page.View.Call = call;
  SessionClosed closed{page.Session};
  TakeLines(page);
  while (true) {
    DrawPage(page);
    int descriptor = ClusterDescriptor(page.Session);
    bool writing = (ClusterPollEvents(page.Session) & POLLOUT) != 0;
    Wake wake = WaitForKeyOrNetwork({descriptor, writing}, WaitMs(page));
    if (wake.Cause == WakeCause::Key && !TakeKey(page, wake.Key)) break;
    // Whatever woke the page, what is due is done: lines read, a retry begun.
    TakeLines(page);
  }
  // Keys typed after Esc are not for the menu.
  DiscardTypedKeys();
  return StationFileState::Usable;
}

}  // namespace tarvek
