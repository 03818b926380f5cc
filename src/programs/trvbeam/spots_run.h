// trvbeam --spots: spots read from a DX cluster node (CLUSTER.CFG's or
// --cluster's) or from standard input, each answered as a callsign and
// printed as it comes, until the end of input, --count spots, Ctrl+C or
// SIGTERM.
#pragma once

#include <filesystem>
#include <vector>

#include "model/geo/great_circle.h"
#include "model/list_rows/beam_entry.h"
#include "programs/trvbeam/beam_options.h"

namespace tarvek {

// The exit status: 0 at the end of input, after --count spots or on a
// signal; 2 for a usage or file fault (or the spots cannot be written); 4
// when the node refuses the login; 5 when the node's name does not resolve
// before the node was ever reached.
// stationCall is TRVMAIN.CFG's callsign, the login call unless CLUSTER.CFG
// names one ("" when there is none).
int RunSpots(const BeamOptions& options, const ListStation& station, std::vector<BeamEntry> rows,
             const std::string& stationCall, const std::filesystem::path& installedDirectory);

}  // namespace tarvek
