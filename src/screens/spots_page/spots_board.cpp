#include "screens/spots_page/spots_board.h"

#include <algorithm>

namespace tarvek {

namespace {

using namespace std::chrono;

// A clock a little fast at the node: a spot so far ahead is yesterday's.
constexpr minutes AheadAllowed{5};

// The selection as it stood before a change: its spot, when that was
// spotted, its row on the page and whether the page showed the newest.
struct Held {
  std::uint64_t Serial = 0;  // 0: none
  sys_seconds Moment{};
  std::size_t Row = 0;
  bool AtTop = true;
};

Held HeldSelection(const SpotsBoard& board) {
  const BoardSpot* spot = SelectedSpot(board);
  if (spot == nullptr) return {};
  return {spot->Serial, spot->Moment, board.Selected >= board.Top ? board.Selected - board.Top : 0, board.Top == 0};
}

// The view anew after a change. The selected spot stays selected; where it
// went (dropped, filtered out), the kept spot nearest to it in time is.
// A page that showed the newest still does: new spots come in at its top
// and the rows shift down under the selection until it stands on the last
// row. A page scrolled down keeps the selected spot on its row (spots that
// come in scroll out of sight above the page). Either way the page is
// filled from its top row: no empty rows below the oldest while more spots
// stand above it.
void Rebuild(SpotsBoard& board, const Held& held) {
  board.Shown.clear();
  for (std::size_t i = 0; i < board.Spots.size(); ++i) {
    if (board.Spots[i].Passes) board.Shown.push_back(i);
  }
  std::size_t count = board.Shown.size();
  if (count == 0) {
    board.Top = board.Selected = 0;
    board.SelectedSerial = 0;
    return;
  }
  std::size_t index = 0;
  std::size_t row = 0;
  if (held.Serial != 0) {
    row = held.Row;
    auto found = std::find_if(board.Shown.begin(), board.Shown.end(),
                              [&](std::size_t i) { return board.Spots[i].Serial == held.Serial; });
    if (found != board.Shown.end()) {
      index = static_cast<std::size_t>(found - board.Shown.begin());
    } else {
      // Newest first by time: among spots as near, the later in the list
      // (an oldest spot dropped leaves the new oldest selected).
      seconds nearest = seconds::max();
      for (std::size_t i = 0; i < count; ++i) {
        sys_seconds moment = board.Spots[board.Shown[i]].Moment;
        seconds distance = moment > held.Moment ? moment - held.Moment : held.Moment - moment;
        if (distance <= nearest) {
          nearest = distance;
          index = i;
        }
      }
    }
  }
  std::size_t rows = static_cast<std::size_t>(std::max(board.PageRows, 1));
  board.Selected = index;
  board.Top = held.AtTop || index < row ? 0 : index - row;
  std::size_t lowestTop = count > rows ? count - rows : 0;
  board.Top = std::min(board.Top, lowestTop);
  if (board.Selected < board.Top) board.Top = board.Selected;
  if (board.Selected >= board.Top + rows) board.Top = board.Selected - rows + 1;
  board.SelectedSerial = board.Spots[board.Shown[index]].Serial;
}

void Select(SpotsBoard& board, long index) {
  if (board.Shown.empty()) return;
  long last = static_cast<long>(board.Shown.size()) - 1;
  std::size_t chosen = static_cast<std::size_t>(std::clamp(index, 0L, last));
  std::size_t rows = static_cast<std::size_t>(std::max(board.PageRows, 1));
  board.Selected = chosen;
  if (chosen < board.Top) board.Top = chosen;
  if (chosen >= board.Top + rows) board.Top = chosen - rows + 1;
  board.SelectedSerial = board.Spots[board.Shown[chosen]].Serial;
}

}  // namespace

sys_seconds SpotMoment(const Spot& spot, sys_seconds now) {
  minutes time{spot.TimeUtc};
  if (spot.Date && spot.Date->ok()) return sys_seconds{sys_days{*spot.Date} + time};
  sys_days today = floor<days>(now);
  sys_seconds moment{today + time};
  if (moment > now + AheadAllowed) moment -= days{1};
  return moment;
}

bool PassesBoardFilter(const SpotsBoard& board, const BoardSpot& spot) {
  return SpotPasses(board.Filter, spot.Line, spot.Answer, board.Station);
}

bool AddSpot(SpotsBoard& board, Spot spot, SpotAnswer answer, sys_seconds now) {
  sys_seconds moment = SpotMoment(spot, now);
  if (now - moment > GoneAge) return false;
  // A spot dated ahead of the clock by more than a node's clock may be fast
  // (sh/dx's answer gives its own date) is no spot of now: kept, it would
  // stand above every real spot and never age.
  if (moment > now + AheadAllowed) return false;
  // The same spot again (sh/dx's answer after a reconnection repeats what
  // came live): kept once.
  for (const BoardSpot& kept : board.Spots) {
    if (kept.Moment == moment && kept.Line.FrequencyTenths == spot.FrequencyTenths && kept.Line.Call == spot.Call &&
        kept.Line.Spotter == spot.Spotter) {
      return false;
    }
  }
  Held held = HeldSelection(board);
  BoardSpot added{std::move(spot), std::move(answer), moment, ++board.LastSerial, true};
  added.Passes = PassesBoardFilter(board, added);
  bool passes = added.Passes;
  auto place = std::find_if(board.Spots.begin(), board.Spots.end(),
                            [&](const BoardSpot& kept) { return kept.Moment <= moment; });
  board.Spots.insert(place, std::move(added));
  if (board.Spots.size() > KeptSpots) board.Spots.pop_back();
  Rebuild(board, held);
  return passes;
}

std::size_t DropOldSpots(SpotsBoard& board, sys_seconds now) {
  Held held = HeldSelection(board);
  std::size_t before = board.Spots.size();
  // Newest first by time: the old ones stand together at the end.
  while (!board.Spots.empty() && now - board.Spots.back().Moment > GoneAge) board.Spots.pop_back();
  std::size_t gone = before - board.Spots.size();
  if (gone > 0) Rebuild(board, held);
  return gone;
}

void SetBoardFilter(SpotsBoard& board, SpotFilter filter) {
  Held held = HeldSelection(board);
  board.Filter = std::move(filter);
  for (BoardSpot& spot : board.Spots) spot.Passes = PassesBoardFilter(board, spot);
  Rebuild(board, held);
}

void MoveSelection(SpotsBoard& board, long rows) { Select(board, static_cast<long>(board.Selected) + rows); }

void PageSelection(SpotsBoard& board, int pages) {
  if (board.Shown.empty()) return;
  long rows = std::max(board.PageRows, 1);
  long row = static_cast<long>(board.Selected - board.Top);
  long last = static_cast<long>(board.Shown.size()) - 1;
  long lowestTop = std::max(0L, last + 1 - rows);
  long top = std::clamp(static_cast<long>(board.Top) + pages * rows, 0L, lowestTop);
  // A page turns the page and keeps the selection's row on it; at either
  // end the selection goes to the end's spot.
  long selected = top + row;
  if (top == static_cast<long>(board.Top)) selected = pages < 0 ? 0 : last;
  board.Top = static_cast<std::size_t>(top);
  Select(board, std::clamp(selected, 0L, last));
}

void SelectNewest(SpotsBoard& board) { Select(board, 0); }

void SelectOldest(SpotsBoard& board) { Select(board, static_cast<long>(board.Shown.size()) - 1); }

const BoardSpot* SelectedSpot(const SpotsBoard& board) {
  if (board.Shown.empty() || board.SelectedSerial == 0) return nullptr;
  return &board.Spots[board.Shown[board.Selected]];
}

bool SpotIsOld(const BoardSpot& spot, sys_seconds now) { return now - spot.Moment > DimAge; }

}  // namespace tarvek
