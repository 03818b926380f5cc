// Maidenhead grid locators (EN61, JO62qm, ...) as a position.
#pragma once

#include <optional>
#include <string_view>

#include "model/geo/geo_position.h"

namespace tarvek {

// The centre of the square a locator of 4, 6, 8 or 10 characters names:
// fields A-R, squares 0-9, subsquares A-X, extended squares 0-9, then A-X
// again; letters in either case. Nothing for anything else, a field alone
// (two letters) included.
std::optional<GeoPosition> ParseGridLocator(std::string_view text);

}  // namespace tarvek
