/*
 * Turns the connection's state into words for the head row, takes the node's lines onto the board,
 * and paints the page from the result. SpotsView is what the last two share: TakeSpotLines changes
 * its board, and DrawSpotsPage only reads it. The drawing also takes the state's words from the
 * view as they stand, so a state from PageClusterState has to be stored there before it can
 * appear.
 */
#include "screens/spots_page/spots_view.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "model/spots/spot_filter.h"
#include "model/spots/spot_line.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/layout.h"

namespace tarvek {

namespace {

constexpr int FirstSpotRow = 5;
constexpr int KeysRow = 25;
constexpr const char* KeysLine = "\x18\x19 PgUp PgDn Home End  Enter place  / filter  B band  A tone  M map  Esc menu";

// A row of text from column 1, in a pair.
void PutRow(int row, const std::string& text, ColorPair pair) {
  SetColorPair(pair);
  MoveCursor(row, 1);
  std::string line = text.substr(0, ScreenColumns);
  // Blanks fill the row to its full width, so the pair colours all of it and not just the text.
  line.resize(ScreenColumns, ' ');
  PrintText(Target::Screen, line, NoLineEnd);
}

// "04:31:05Z".
std::string UtcClockText(std::chrono::sys_seconds at) {
  using namespace std::chrono;
  hh_mm_ss<seconds> time{at - floor<days>(at)};
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02dZ", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A word or two for a problem, as the head row says it where the problem
// itself is too long.
std::string ShortProblem(const std::string& problem, bool stopped) {
  // The phrases are matched against the wording cluster_session.cpp gives Problem, so a message
  // reworded there may fall through to "failed" or "stopped". The first match wins: "the name
  // server does not answer" gives "no answer" because that test comes before the one for "name".
  if (problem.empty() || problem.rfind("lost", 0) == 0) return "lost";
  if (Has(problem, "refuses the connection")) return "refused";
  if (Has(problem, "refused the login")) return "login refused";
  if (Has(problem, "password")) return "password asked";
  if (Has(problem, "does not answer")) return "no answer";
  if (Has(problem, "no such host") || Has(problem, "name")) return "no such host";
  if (Has(problem, "closed")) return "closed";
  return stopped ? "stopped" : "failed";
}

}  // namespace

SpotsState PageClusterState(const ClusterSession& session, ClusterClock::time_point steadyNow,
                            std::chrono::system_clock::time_point utcNow) {
  using namespace std::chrono;
  SpotsState state;
  if (session.State == ClusterState::Waiting) {
    auto left = std::max(ceil<seconds>(session.RetryAt - steadyNow), seconds(0));
    // Both parts are rounded up, so the moment said is never before the real one: 4.2 s left at
    // 04:30:59.4 gives 5 s after 04:31:00, "04:31:05Z". A retry already due counts as 0 s left.
    std::string retry = "retry at " + UtcClockText(ceil<seconds>(utcNow) + left);
    // A bare "lost" has nothing more to tell, so Short and Detail stay empty and the head row has
    // only Whole to show.
    std::string problem = session.Problem == "lost" ? "" : session.Problem;
    state.Whole = (problem.empty() ? std::string("lost") : problem) + ", " + retry;
    if (!problem.empty()) {
      state.Short = ShortProblem(problem, false) + ", " + retry;
      state.Detail = problem;
    }
    return state;
  }
  state.Whole = ClusterStateText(session, steadyNow);
  if (session.State == ClusterState::Stopped && !session.Problem.empty()) {
    state.Short = ShortProblem(session.Problem, true);
    state.Detail = session.Problem;
  }
  return state;
}

bool TakeSpotLines(SpotsView& view, const std::vector<std::string>& lines, std::chrono::sys_seconds now) {
  bool sound = false;
  for (const std::string& line : lines) {
    Spot spot;
    SpotLineKind kind = ParseSpotLine(line, spot);
    if (kind != SpotLineKind::Spot) {
      if (kind == SpotLineKind::TooLong) ++view.Board.PassedOver;
      continue;
    }
    SpotAnswer answer = AnswerSpotCall(view.Answerer, spot.Call);
    // Read before the spot is moved into AddSpot below.
    bool live = spot.Form == SpotForm::Live;
    // AddSpot comes first in the condition, so spots that are not live are still offered to the
    // board; they just never sound the tone.
    if (AddSpot(view.Board, std::move(spot), std::move(answer), now) && live) sound = true;
  }
  // Runs even when no line came, so a call with an empty list still drops spots by age.
  DropOldSpots(view.Board, now);
  return sound;
}

void DrawSpotsPage(const SpotsView& view, std::chrono::sys_seconds now) {
  bool color = view.ColorFlag;
  ColorPair screen = SchemeColors(SchemeElement::ListScreen, color);
  SetColorPair(screen);
  ClearScreen();
  DrawTitleBar(color);
  const SpotsBoard& board = view.Board;
  // Filled by position, in the order of SpotsHead's fields; most are strings, so two swapped here
  // would still compile.
  SpotsHead head{view.Node,          view.Call,          view.State.Whole,
                 board.Shown.size(), board.Spots.size(), SpotFilterText(board.Filter),
                 view.Tone,          view.State.Short,   view.State.Detail};
  SpotsHeadRows rows = LayOutSpotsHead(head);
  PutRow(2, rows.Head, screen);
  PutRow(3, SpotsHeadingsText(view.Unit), screen);
  // The rule under the headings says the state's detail when the head row
  // has no room for it.
  PutRow(4, rows.Detail.empty() ? std::string(ScreenColumns, '-') : rows.Detail, screen);
  ColorPair fresh = SchemeColors(SchemeElement::SpotsRow, color);
  ColorPair old = SchemeColors(SchemeElement::SpotsOldRow, color);
  ColorPair selected = SchemeColors(SchemeElement::SpotsSelected, color);
  for (int i = 0; i < SpotsPageRows; ++i) {
    std::size_t index = board.Top + static_cast<std::size_t>(i);
    if (index >= board.Shown.size()) break;
    // Two steps: Top and Selected count within Shown, whose entries index Spots. With Top 40, the
    // fourth row (i = 3) shows Spots[Shown[43]].
    const BoardSpot& spot = board.Spots[board.Shown[index]];
    ColorPair pair = index == board.Selected ? selected : (SpotIsOld(spot, now) ? old : fresh);
    PutRow(FirstSpotRow + i, SpotRowText(spot, view.Unit), pair);
  }
  PutRow(KeysRow, view.Message.empty() ? std::string(KeysLine) : view.Message, screen);
}

}  // namespace tarvek
