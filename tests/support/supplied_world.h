// The supplied WORLD.DAT, read once for the map's tests (TARVEK_WORLD_DAT is
// its path, which the test's build gives).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/map_model/world.h"

namespace tarvek {

inline const WorldData& SuppliedWorld() {
  static const WorldData world = [] {
    std::string error;
    std::optional<WorldData> loaded = LoadWorld(TARVEK_WORLD_DAT, error);
    if (!loaded) ADD_FAILURE() << TARVEK_WORLD_DAT << ": " << error;
    return loaded.value_or(WorldData{});
  }();
  return world;
}

}  // namespace tarvek
