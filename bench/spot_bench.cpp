// Spot lines from a DX cluster node read and answered as trvbeam --spots and
// the spots page do it: the line parsed, its call resolved by the packaged
// country file and answered by the supplied QTH.DAT's stored rows, its
// paths, and the filter. The goal is at least 100,000 spots a second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/country/country_file.h"
#include "model/country/country_file_path.h"
#include "model/list_rows/beam_entry.h"
#include "model/records/prefix_file.h"
#include "model/spots/spot_answer.h"
#include "model/spots/spot_filter.h"
#include "model/spots/spot_line.h"

namespace tarvek {

namespace {

// Live spots and sh/dx answers of many countries, in each family's form.
std::vector<std::string> SpotLines() {
  const char* calls[] = {"JA1ABC",   "VK2ABC", "PY2XYZ",   "AB8CD",   "RA9OAA", "EA8ABC", "W6ABC",  "F6XYZ/P",
                         "ZS1XX/MM", "DL1ABC", "KH6XX/W0", "G4ABC/M", "VE3XYZ", "9L5M",   "LU1ABC", "ZL2XYZ/QRP",
                         "K1ABC",    "UA3ABC", "OH2XYZ",   "4X6TT",   "VU2ABC", "BY1AA",  "5B4ABC", "CE3ABC"};
  const char* comments[] = {"CW 599 up 2", "FT8 -12 dB", "tnx 73", "CW    17 dB  25 WPM  CQ", "", "EL86XQ<>EN80"};
  const char* frequencies[] = {"14025.0", "7074.0", "28074.0", "1840.0", "3525.3", "21295.0", "50313.0", "144300.0"};
  std::vector<std::string> lines;
  int n = 0;
  for (const char* call : calls) {
    for (int k = 0; k < 3; ++k, ++n) {
      std::string frequency = frequencies[n % 8];
      std::string comment = comments[n % 6];
      if (n % 4 == 3) {
        lines.push_back("  " + frequency + "  " + call + "       4-Jan-2027 1234Z  " + comment + "   <W3LPL>");
      } else {
        std::string line = "DX de OH6BG-#:   " + frequency + "  " + std::string(call) + "       " + comment;
        line.resize(std::max<std::size_t>(line.size() + 1, 70), ' ');
        lines.push_back(line + "2311Z" + (n % 5 == 0 ? " JN76" : ""));
      }
    }
  }
  return lines;
}

std::vector<BeamEntry> StoredRows(const ListStation& station) {
  std::vector<BeamEntry> rows;
  ReadPrefixFile(TARVEK_QTH_DAT, [&](const PrefixRecord& record, std::int64_t, std::int64_t) {
    FillBeamEntry(rows.emplace_back(), record, station);
    return true;
  });
  return rows;
}

void BM_ParseSpotLine(benchmark::State& state) {
  std::vector<std::string> lines = SpotLines();
  Spot spot;
  for (auto _ : state) {
    for (const std::string& line : lines) benchmark::DoNotOptimize(ParseSpotLine(line, spot));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_ParseSpotLine)->Unit(benchmark::kMicrosecond);

// Parsed and answered: the figure the goal is about (items_per_second).
void BM_ParseAndAnswerSpot(benchmark::State& state) {
  CountryFileLoad load = LoadCountryFile(PackagedCountryFile);
  if (!load.Ok) {
    state.SkipWithError("no country file (package hamradio-files)");
    return;
  }
  ListStation station = PrepareListStation(FromWestLongitude(41.93, 87.82));
  SpotAnswerer answerer = PrepareSpotAnswerer(std::move(load), station, StoredRows(station), RangeUnit::Miles);
  SpotFilter filter = ReadSpotFilter("250-290 20m").Filter;
  std::vector<std::string> lines = SpotLines();
  Spot spot;
  long long passed = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      if (ParseSpotLine(line, spot) != SpotLineKind::Spot) continue;
      SpotAnswer answer = AnswerSpotCall(answerer, spot.Call);
      passed += SpotPasses(filter, spot, answer, station) ? 1 : 0;
      benchmark::DoNotOptimize(answer.Range);
    }
  }
  benchmark::DoNotOptimize(passed);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_ParseAndAnswerSpot)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarvek
