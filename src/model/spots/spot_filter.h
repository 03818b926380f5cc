// Which spots a reader wants: a filter typed as "Choose a prefix" takes its
// text (a bearing, a sector, a long-path sector, a prefix) with a band, a
// mode and a continent, all of them together.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/geo/bearing_sector.h"
#include "model/geo/great_circle.h"
#include "model/spots/band.h"
#include "model/spots/spot_answer.h"
#include "model/spots/spot_line.h"

namespace tarvek {

struct SpotFilter {
  std::optional<BearingSector> Sector;  // "270" (the beam's width round it), "250-290", "L90"
  std::string Prefix;                   // "JA": the call, or the prefix that answered for it, begins with it
  std::optional<Band> SpotBand;         // "20m", "40"
  std::optional<SpotMode> Mode;         // "CW", "FT8", "SSB"
  std::string Continent;                // "EU", "OC": as the country file gives the call's
  friend bool operator==(const SpotFilter&, const SpotFilter&) = default;
};

struct SpotFilterRead {
  bool Ok = false;
  SpotFilter Filter;
  std::string Error;  // one line: what was not understood
};

// Reads the words of a filter, separated by blanks, in any order, each at
// most once: a band ("20m"; a number alone that names a band, "40", is the
// band: write "040" for the bearing), a mode, a continent (EU, AS, AF, NA,
// SA, OC, AN), a bearing or sector as "Choose a prefix" reads it, else a
// prefix of letters, digits and '/'. An empty text is no filter at all.
SpotFilterRead ReadSpotFilter(std::string_view text);

// The filter written as ReadSpotFilter reads it, "" for none:
// "250-290 20m CW EU"; a bearing as its sector ("270" is "240-300").
std::string SpotFilterText(const SpotFilter& filter);

// Whether the spot passes every part of the filter. A spot whose call has no
// country passes only a filter without a sector and a continent.
bool SpotPasses(const SpotFilter& filter, const Spot& spot, const SpotAnswer& answer, const ListStation& station);

}  // namespace tarvek
