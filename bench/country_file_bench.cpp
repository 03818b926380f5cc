// Reading the Debian country file and resolving calls with it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "model/country/callsign.h"
#include "model/country/country_file.h"
#include "model/country/country_file_path.h"

namespace tarvek {

namespace {

// A file that cannot be opened yields an empty string, which the caller takes as a missing country
// file.
std::string ReadWhole(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void BM_ParseDebianCountryFile(benchmark::State& state) {
  // Read once before the loop, so that only parsing is timed and disk access is not.
  std::string text = ReadWhole(PackagedCountryFile);
  if (text.empty()) {
    state.SkipWithError("no country file (package hamradio-files)");
    return;
  }
  for (auto _ : state) {
    CountryFileLoad load = ParseCountryFile(text);
    benchmark::DoNotOptimize(load.Table.ExactCalls.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDebianCountryFile)->Unit(benchmark::kMillisecond);

void BM_LoadDebianCountryFile(benchmark::State& state) {
  for (auto _ : state) {
    // The search for the path sits inside the loop, so its cost is timed together with loading.
    CountryFileLoad load = LoadCountryFile(FindCountryFile(""));
    benchmark::DoNotOptimize(load.Ok);
  }
}
BENCHMARK(BM_LoadDebianCountryFile)->Unit(benchmark::kMillisecond);

void BM_ResolveCallsign(benchmark::State& state) {
  CountryFileLoad load = LoadCountryFile(PackagedCountryFile);
  if (!load.Ok) {
    state.SkipWithError("no country file (package hamradio-files)");
    return;
  }
  const char* calls[] = {"DJ1ABC", "OE/OK1ABC", "KH6XX/W0", "VE1ABC/VP9", "W1AW/6", "3Y0X", "QQ1ABC"};
  for (auto _ : state) {
    // One iteration resolves all seven calls, so the reported time is for the set; divide by seven
    // for the mean per call. The table is loaded beforehand and not timed.
    for (const char* call : calls) benchmark::DoNotOptimize(ResolveCallsign(load.Table, call).Found);
  }
}
BENCHMARK(BM_ResolveCallsign)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarvek
