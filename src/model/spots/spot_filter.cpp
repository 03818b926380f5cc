#include "model/spots/spot_filter.h"

namespace tarvek {

SpotFilterRead ReadSpotFilter(std::string_view) { return {}; }
std::string SpotFilterText(const SpotFilter&) { return ""; }
bool SpotPasses(const SpotFilter&, const Spot&, const SpotAnswer&, const ListStation&) { return true; }

}  // namespace tarvek
