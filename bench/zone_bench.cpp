// The time at a place: the zone at a position looked up in ZONES.DAT's grid
// (for 4096 positions spread evenly over the sphere), ZONES.DAT read and
// checked whole, and the local time in a zone from the system's tz database.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "model/time_zone/local_time.h"
#include "model/time_zone/zone_lookup.h"

namespace tarvek {

namespace {

const ZoneGrid& Grid() {
  static const ZoneGrid grid = [] {
    std::string error;
    std::optional<ZoneGrid> read = LoadZoneGrid(TARVEK_ZONES_DAT, error);
    if (!read) throw std::runtime_error(error);
    return *read;
  }();
  return grid;
}

// Positions uniform over the sphere, the same each run.
std::vector<GeoPosition> SpreadPositions(std::size_t count) {
  std::mt19937 random(35);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<GeoPosition> positions;
  for (std::size_t i = 0; i < count; ++i) {
    positions.push_back({std::asin(unit(random)) * 180 / std::numbers::pi, unit(random) * 180});
  }
  return positions;
}

void BM_ZoneAt(benchmark::State& state) {
  const ZoneGrid& grid = Grid();
  std::vector<GeoPosition> positions = SpreadPositions(4096);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZoneAt(grid, positions[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoneAt);

void BM_LoadZoneGrid(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(LoadZoneGrid(TARVEK_ZONES_DAT, error));
  }
}
BENCHMARK(BM_LoadZoneGrid)->Unit(benchmark::kMillisecond);

void BM_LocalTimeAt(benchmark::State& state) {
  // The database read once, as the first zone asked for reads it.
  auto moment = std::chrono::sys_seconds{std::chrono::seconds{1709662320}};
  benchmark::DoNotOptimize(LocalTimeAt("Asia/Tokyo", moment));
  const char* zones[] = {"Asia/Tokyo", "America/Chicago", "Europe/Berlin", "Australia/Lord_Howe"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocalTimeAt(zones[i++ & 3], moment));
  }
}
BENCHMARK(BM_LocalTimeAt);

}  // namespace

}  // namespace tarvek
