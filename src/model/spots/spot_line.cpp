#include "model/spots/spot_line.h"

namespace tarvek {

SpotLineKind ParseSpotLine(std::string_view, Spot&) { return SpotLineKind::NotSpot; }
std::string FrequencyText(std::int64_t) { return ""; }
std::string SpotTimeText(int) { return ""; }
std::string SpotLineText(const Spot&) { return ""; }

}  // namespace tarvek
