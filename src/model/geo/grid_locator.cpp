#include "model/geo/grid_locator.h"

#include <cctype>

namespace tarvek {

std::optional<GeoPosition> ParseGridLocator(std::string_view text) {
  const std::size_t length = text.size();
  // Field and square at least, as loggers take locators: two letters alone
  // are too easily a word typed by mistake ("ok"), and a field is 10 by 20 degrees.
  if (length < 4 || length > 10 || length % 2 != 0) return std::nullopt;
  // Each pair: the characters it takes and how many parts it cuts the one before into.
  struct Pair {
    char first;
    int count;
  };
  static constexpr Pair pairs[] = {{'A', 18}, {'0', 10}, {'A', 24}, {'0', 10}, {'A', 24}};
  double east = -180;  // a locator counts longitude eastwards from the antimeridian
  double north = -90;
  double width = 360;
  double height = 180;
  for (std::size_t i = 0; i < length / 2; ++i) {
    const Pair& pair = pairs[i];
    int values[2];
    for (int k = 0; k < 2; ++k) {
      char c = text[2 * i + static_cast<std::size_t>(k)];
      if (pair.first == 'A') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      int value = c - pair.first;
      if (value < 0 || value >= pair.count) return std::nullopt;
      values[k] = value;
    }
    width /= pair.count;
    height /= pair.count;
    east += values[0] * width;
    north += values[1] * height;
  }
  east += width / 2;
  north += height / 2;
  return GeoPosition{north, east};
}

}  // namespace tarvek
