#include "model/spots/band.h"

namespace tarvek {

Band BandOfFrequency(std::int64_t) { return Band::Other; }
std::string_view BandName(Band) { return "other"; }
std::optional<Band> ReadBand(std::string_view) { return std::nullopt; }
Band NextBand(Band) { return Band::Other; }
std::string_view ModeName(SpotMode) { return ""; }
std::optional<SpotMode> ReadMode(std::string_view) { return std::nullopt; }
SpotMode ModeOfComment(std::string_view) { return SpotMode::Unknown; }
SpotMode ModeOfFrequency(std::int64_t) { return SpotMode::Unknown; }

}  // namespace tarvek
