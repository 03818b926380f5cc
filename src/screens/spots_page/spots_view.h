// The DX cluster page's state and its frame: the lines a step of the
// connection brought, taken onto the board, and the page drawn into the
// console's grid (title bar, head row, headings, a row a spot, the keys).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/geo/range_unit.h"
#include "model/spots/spot_answer.h"
#include "screens/spots_page/spots_board.h"
#include "screens/spots_page/spots_rows.h"
#include "system/cluster/cluster_session.h"

namespace tarvek {

// The rows of spots on the page: rows 5 to 24.
inline constexpr int SpotsPageRows = 20;

// The connection's state as the head row says it: Whole ("connected",
// "lost, retry at 04:31:05Z", the problem with the moment of the retry),
// and for a problem a short form ("refused, retry at 04:31:05Z",
// "login refused") with the problem in full for a row of its own.
struct SpotsState {
  std::string Whole;
  std::string Short;
  std::string Detail;
};

// The state at steadyNow, the retry's moment said by the UTC clock (which
// reads utcNow at steadyNow): no countdown, nothing to wake for.
SpotsState PageClusterState(const ClusterSession& session, ClusterClock::time_point steadyNow,
                            std::chrono::system_clock::time_point utcNow);

struct SpotsView {
  RangeUnit Unit = RangeUnit::Miles;
  SpotAnswerer Answerer;
  SpotsBoard Board;
  std::string Node;  // "dx.example.org:7300"
  std::string Call;  // the login call
  SpotsState State;  // the connection's state, as its head row says it
  bool ColorFlag = true;
  bool Tone = false;
  std::string Message;  // said on the last row until the next key, instead of the keys
};

// Each line read (spots answered and taken, anything else passed over),
// then the spots gone by their age dropped. True when a new live spot (not
// sh/dx's answer) that passes the filter came: the tone's moment.
bool TakeSpotLines(SpotsView& view, const std::vector<std::string>& lines, std::chrono::sys_seconds now);

// The whole page into the grid: the spots older than DimAge dim, the
// selected one marked.
void DrawSpotsPage(const SpotsView& view, std::chrono::sys_seconds now);

}  // namespace tarvek
