// "Watch the DX cluster": the page of the spots that the node of
// CLUSTER.CFG sends, newest first, each answered with its place, bearing
// and range; a head row with the node, the call, the connection's state,
// the count and the filter. It sleeps until a key, a line from the node, a
// signal or its next one-minute tick.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "model/geo/range_unit.h"
#include "model/records/station_file.h"
#include "system/cluster/cluster_session.h"

namespace tarvek {

// The short tone for a new spot that passes the filter, when switched on.
inline constexpr int SpotToneHertz = 1200;
inline constexpr double SpotToneTicks = 1.5;

struct SpotsPageOptions {
  RangeUnit Unit = RangeUnit::Miles;
  // The clock the connection is driven by and the UTC clock the spots' ages
  // are counted by; the system's own unless given (as tests do).
  std::function<ClusterClock::time_point()> SteadyNow;
  std::function<std::chrono::system_clock::time_point()> UtcNow;
  // Where the country file is looked for, in order; empty: the program's own
  // places (FindCountryFile).
  std::vector<std::filesystem::path> CountryFilePlaces;
  // The UTC day of the sun times on a place's page; the UTC clock's unless given.
  std::optional<std::chrono::sys_days> Date;
};

// The page until Esc (the connection closes). A CLUSTER.CFG that cannot
// serve is said on the page until a key. Answers what was found of the
// station file: one that cannot serve shows nothing, for the caller to refuse.
StationFileState WatchCluster(const SpotsPageOptions& options);

}  // namespace tarvek
