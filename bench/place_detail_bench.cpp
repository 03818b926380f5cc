// The lookup's one place in full: sunrise and sunset for a day, and both
// paths round the great circle, over places spread across the globe.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "model/geo/long_path.h"
#include "model/geo/sun_times.h"

namespace tarvek {

namespace {

using Place = GeoPosition;

// Eighteen latitudes by 15 longitudes make 270 places. The steps are whole numbers, exact in a
// double, so the end values 85 and 175 are reached; the poles and the 180 degree meridian are not.
std::vector<Place> Places() {
  std::vector<Place> places;
  for (double latitude = -85; latitude <= 85; latitude += 10) {
    for (double longitude = -175; longitude <= 175; longitude += 25) places.push_back({latitude, longitude});
  }
  return places;
}

void BM_SunTimes(benchmark::State& state) {
  const std::vector<Place> places = Places();
  const std::chrono::sys_days day{std::chrono::year{2024} / 6 / 21};
  long checksum = 0;
  for (auto _ : state) {
    for (const Place& place : places) {
      SunTimes times = ComputeSunTimes(place, day);
      // The sum, handed to DoNotOptimize after the loop, keeps the results in use so the compiler
      // cannot drop the work.
      checksum += times.Sunrise + times.Sunset;
    }
  }
  benchmark::DoNotOptimize(checksum);
  // Items are places, not passes: 10 iterations count as 2700.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * places.size()));
}
BENCHMARK(BM_SunTimes);

void BM_BothPaths(benchmark::State& state) {
  const std::vector<Place> places = Places();
  // Prepared before the timed loop, so its cost stays out of the figure. Widening 41.93f keeps its
  // single-precision rounding, so it differs slightly from the double 41.93.
  const ListStation station =
      PrepareListStation(FromWestLongitude(static_cast<double>(41.93f), static_cast<double>(87.82f)));
  long checksum = 0;
  for (auto _ : state) {
    for (const Place& place : places) {
      BothPaths paths = ComputeBothPaths(station, place);
      checksum += paths.LongBearing + paths.LongKilometres;
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * places.size()));
}
BENCHMARK(BM_BothPaths);

}  // namespace

}  // namespace tarvek
