// The spots the DX cluster page keeps: the last 500, newest first, the
// filter's view of them, the selected one, and their ages (dim after 30
// minutes, gone after 60).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "model/geo/great_circle.h"
#include "model/spots/spot_answer.h"
#include "model/spots/spot_filter.h"
#include "model/spots/spot_line.h"

namespace tarvek {

inline constexpr std::size_t KeptSpots = 500;
inline constexpr std::chrono::minutes DimAge{30};
inline constexpr std::chrono::minutes GoneAge{60};

struct BoardSpot {
  Spot Line;
  SpotAnswer Answer;
  std::chrono::sys_seconds Moment;  // when it was spotted, UTC
  std::uint64_t Serial = 0;         // in order of arrival, from 1
  bool Passes = true;               // through the board's filter
};

struct SpotsBoard {
  std::deque<BoardSpot> Spots;  // newest first, at most KeptSpots
  SpotFilter Filter;
  ListStation Station;  // what the filter's sectors are measured from
  // The spots that pass the filter, as indexes into Spots, newest first.
  std::vector<std::size_t> Shown;
  int PageRows = 20;
  // The first shown spot on the page and the selected one, as indexes into
  // Shown; the selected spot stays selected as spots come and go, the page
  // always filled from its top row.
  std::size_t Top = 0;
  std::size_t Selected = 0;
  std::uint64_t SelectedSerial = 0;  // 0: none selected (none shown)
  std::uint64_t LastSerial = 0;
  std::int64_t PassedOver = 0;  // lines that were no spot or too long
};

// When a spot was spotted: its date and time, or (a live spot has no date)
// today's time, or yesterday's where today's lies more than 5 minutes ahead.
std::chrono::sys_seconds SpotMoment(const Spot& spot, std::chrono::sys_seconds now);

// Takes a spot in at its place by time (newest first; among spots of the
// same minute the later arrival first), dropping the oldest beyond
// KeptSpots and one already gone by its age or kept already (the same
// call, frequency, spotter and time). The selected spot stays selected
// (or, dropped, the kept spot nearest to it in time is): on a page that
// shows the newest it moves down a row under the new spot, on one scrolled
// down it keeps its row. True when it was taken and passes the filter.
bool AddSpot(SpotsBoard& board, Spot spot, SpotAnswer answer, std::chrono::sys_seconds now);

// Drops the spots older than GoneAge; answers how many went.
std::size_t DropOldSpots(SpotsBoard& board, std::chrono::sys_seconds now);

// A new filter: the view again, the selected spot kept where it still passes.
void SetBoardFilter(SpotsBoard& board, SpotFilter filter);

// Whether a spot passes the board's filter.
bool PassesBoardFilter(const SpotsBoard& board, const BoardSpot& spot);

// The keys' moves: by rows (negative up), a page, the newest and the oldest.
void MoveSelection(SpotsBoard& board, long rows);
void PageSelection(SpotsBoard& board, int pages);
void SelectNewest(SpotsBoard& board);
void SelectOldest(SpotsBoard& board);

// The selected spot, or null when none is shown.
const BoardSpot* SelectedSpot(const SpotsBoard& board);

// True for a spot older than DimAge.
bool SpotIsOld(const BoardSpot& spot, std::chrono::sys_seconds now);

}  // namespace tarvek
