// The beam engine: a whole run over a million records, and its two halves
// (reading, computing) against the computation written out literally.
#include <benchmark/benchmark.h>

#include "bench/bench_console.h"
#include "bench/naive_beam.h"
#include "model/geo/great_circle.h"
#include "model/records/prefix_file.h"
#include "runtime/console/console.h"
#include "runtime/record_loop/record_loop.h"

namespace tarvek {

namespace {

constexpr std::size_t RecordCount = 1'000'000;
const double stationLatitude = static_cast<double>(41.93f);
const double stationLongitude = static_cast<double>(87.82f);

const std::vector<Position>& Positions() {
  static const std::vector<Position> positions = GeneratePositions(RecordCount);
  return positions;
}

void PerRecord(benchmark::State& state, std::size_t records) {
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["records_per_second"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BeamRun(benchmark::State& state) {
  BenchDirectory directory(Positions());
  StartBenchConsole();
  long checksum = 0;
  for (auto _ : state) {
    RunRecordLoop([&checksum](const BeamEntry& entry, const RunStation&) {
      checksum += entry.Bearing + entry.Range;
      return LoopAnswer::GoOn;
    });
  }
  benchmark::DoNotOptimize(checksum);
  PerRecord(state, RecordCount);
}

void BM_ComputeOnly(benchmark::State& state) {
  const std::vector<Position>& positions = Positions();
  for (auto _ : state) {
    ListStation station = PrepareListStation(FromWestLongitude(stationLatitude, stationLongitude));
    long checksum = 0;
    for (const Position& p : positions) {
      BearingAndRange r = ListBearingAndRange(station, FromWestLongitude(p.Latitude, p.Longitude));
      checksum += r.Bearing + r.Range;
    }
    benchmark::DoNotOptimize(checksum);
  }
  PerRecord(state, RecordCount);
}

void BM_NaiveFormula(benchmark::State& state) {
  const std::vector<Position>& positions = Positions();
  // The engine must agree with the literal computation to the last bit.
  ListStation station = PrepareListStation(FromWestLongitude(stationLatitude, stationLongitude));
  for (const Position& p : positions) {
    if (!(NaiveBeam(stationLatitude, stationLongitude, p.Latitude, p.Longitude) ==
          ListBearingAndRange(station, FromWestLongitude(p.Latitude, p.Longitude)))) {
      state.SkipWithError("the engine and the literal computation disagree");
      return;
    }
  }
  for (auto _ : state) {
    long checksum = 0;
    for (const Position& p : positions) {
      BearingAndRange r = NaiveBeam(stationLatitude, stationLongitude, p.Latitude, p.Longitude);
      checksum += r.Bearing + r.Range;
    }
    benchmark::DoNotOptimize(checksum);
  }
  PerRecord(state, RecordCount);
}

// The literal computation as a procedure called for each row with the
// station's position, so that the compiler can neither fold the station's
// sine and cosine nor hoist them out of the loop: every sine and cosine is
// evaluated for every row. Not a target; it shows what computing them once
// is worth (in BM_NaiveFormula the compiler hoists them by itself).
[[gnu::noipa]] BearingAndRange NaiveBeamPerRow(double stationLat, double stationLon, double latitude,
                                               double longitude) {
  return NaiveBeam(stationLat, stationLon, latitude, longitude);
}

void BM_NaivePerRow(benchmark::State& state) {
  const std::vector<Position>& positions = Positions();
  double stationLat = stationLatitude;
  double stationLon = stationLongitude;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stationLat);
    benchmark::DoNotOptimize(stationLon);
    long checksum = 0;
    for (const Position& p : positions) {
      BearingAndRange r = NaiveBeamPerRow(stationLat, stationLon, p.Latitude, p.Longitude);
      checksum += r.Bearing + r.Range;
    }
    benchmark::DoNotOptimize(checksum);
  }
  PerRecord(state, RecordCount);
}

void BM_ReadOnly(benchmark::State& state) {
  BenchDirectory directory(Positions());
  StartBenchConsole();
  for (auto _ : state) {
    OpenRecordFile(PrefixFileName, 3, PrefixRecordLength);
    std::int64_t count = FileLength(3) / PrefixRecordLength;
    PrefixRecordBytes bytes{};
    std::string prefix;
    std::string place;
    double sum = 0;
    for (std::int64_t number = 1; number <= count; ++number) {
      ReadRecord(3, number, bytes);
      prefix.assign(reinterpret_cast<const char*>(bytes.data()), PrefixWidth);
      place.assign(reinterpret_cast<const char*>(bytes.data()) + PrefixWidth, PlaceWidth);
      sum += PrefixLatitude(bytes) + PrefixLongitude(bytes);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(prefix);
    CloseFile();
  }
  PerRecord(state, RecordCount);
}

}  // namespace

BENCHMARK(BM_BeamRun)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ComputeOnly)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_NaiveFormula)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_NaivePerRow)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace tarvek
