#include "model/spots/spot_answer.h"

namespace tarvek {

SpotAnswerer PrepareSpotAnswerer(CountryFileLoad, const ListStation&, std::vector<BeamEntry>, RangeUnit) { return {}; }
SpotAnswer AnswerSpotCall(const SpotAnswerer&, std::string_view) { return {}; }

}  // namespace tarvek
