// The DX cluster page under a burst: 1,000 spot lines come in one step of
// the connection; each is read, answered by the callsign answer (the
// packaged country file and stored rows), taken onto the board, and the page
// drawn and rendered as the terminal backend sends it: the CPU time of that
// one frame. Then a key after the burst (the selection moved, the page drawn
// and rendered): what the user waits for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_console.h"
#include "model/country/country_file.h"
#include "model/country/country_file_path.h"
#include "model/list_rows/beam_entry.h"
#include "runtime/console/console.h"
#include "runtime/console/console_session.h"
#include "screens/spots_page/spots_view.h"
#include "system/terminal/terminal_renderer.h"

namespace tarvek {

namespace {

using namespace std::chrono;

constexpr int BurstSpots = 1000;

const char* const Prefixes[] = {"JA1", "DL",  "W6",  "VK2", "G",  "PY2", "ZS6", "VU2", "UA9", "BY1", "HL", "VE3",
                                "XE1", "KH6", "KL7", "CE",  "SU", "5Z4", "OH",  "F",   "I",   "EA",  "LU", "ZL1"};
const char* const Frequencies[] = {"14025.0", "7074.0", "21074.0", "28074.0", "3525.3", "18100.0", "10136.0"};
const char* const Comments[] = {"CW 599 up 2", "FT8 -12 dB", "RTTY  12 dB  45 BPS  CQ", "59 in BC", "tnx QSO 73"};

std::string Hhmm(sys_seconds at) {
  auto day = floor<days>(at);
  hh_mm_ss<seconds> time{at - day};
  int hours = static_cast<int>(time.hours().count()) % 24;
  int minutes = static_cast<int>(time.minutes().count()) % 60;
  return std::string{static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10),
                     static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10)};
}

std::vector<std::string> BurstLines(sys_seconds now) {
  std::vector<std::string> lines;
  for (int i = 0; i < BurstSpots; ++i) {
    std::string call =
        std::string(Prefixes[i % 24]) + static_cast<char>('A' + i % 26) + static_cast<char>('A' + i / 26 % 26) + "X";
    std::string frequency = Frequencies[i % 7];
    std::string line = "DX de W3LPL:  " + std::string(10 - frequency.size(), ' ') + frequency + "  " + call;
    line.resize(39, ' ');
    line += Comments[i % 5];
    line.resize(70, ' ');
    line += Hhmm(now - minutes(i % 55)) + "Z";
    lines.push_back(line);
  }
  return lines;
}

// The stored rows the answer prefers: a place for each prefix of the burst.
std::vector<BeamEntry> Rows(const ListStation& station) {
  std::vector<BeamEntry> rows;
  std::vector<Position> positions = GeneratePositions(24);
  for (std::size_t i = 0; i < 24; ++i) {
    BeamEntry entry;
    entry.Prefix = Prefixes[i];
    entry.Place = "Place of " + entry.Prefix;
    entry.Position = {positions[i].Latitude, -positions[i].Longitude};
    entry.RecordNumber = static_cast<std::int64_t>(i) + 1;
    entry.RecordCount = 24;
    ComputeBeamEntry(entry, station);
    rows.push_back(entry);
  }
  return rows;
}

struct Fixture {
  Fixture() {
    ConsoleParts parts;
    parts.Backend = std::make_unique<NullBackend>();
    StartConsole("BENCH", std::move(parts));
    StationRecord record = MakeStationRecord("Op", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f);
    station = PrepareRunStation(record).Position;
    CountryFileLoad load = LoadCountryFile(FindCountryFile(""));
    haveCountries = load.Ok;
    answerer = PrepareSpotAnswerer(std::move(load), station, Rows(station), RangeUnit::Miles);
    now = floor<seconds>(system_clock::now());
    lines = BurstLines(now);
  }
  ~Fixture() { StopConsole(true); }

  SpotsView FreshView() const {
    SpotsView view;
    view.Answerer = answerer;
    view.Board.Station = station;
    view.Board.PageRows = SpotsPageRows;
    view.Node = "dx.example.org:7300";
    view.Call = "W9XYZ";
    view.State.Whole = "connected";
    return view;
  }

  ListStation station;
  SpotAnswerer answerer;
  bool haveCountries = false;
  sys_seconds now;
  std::vector<std::string> lines;
};

void BM_SpotsBurstFrame(benchmark::State& state) {
  Fixture fixture;
  if (!fixture.haveCountries) {
    state.SkipWithError("no country file: the answers would cost nothing");
    return;
  }
  std::size_t kept = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SpotsView view = fixture.FreshView();
    RendererState renderer;
    DrawSpotsPage(view, fixture.now);
    RenderFrame(ConsoleScreen(), {}, renderer, ColorMode::Palette16);
    state.ResumeTiming();
    // The frame of the burst: every line taken, the page drawn and rendered.
    TakeSpotLines(view, fixture.lines, fixture.now);
    DrawSpotsPage(view, fixture.now);
    std::string frame = RenderFrame(ConsoleScreen(), {}, renderer, ColorMode::Palette16);
    benchmark::DoNotOptimize(frame);
    kept = view.Board.Spots.size();
    bytes = frame.size();
  }
  state.counters["spots_kept"] = static_cast<double>(kept);
  state.counters["frame_bytes"] = static_cast<double>(bytes);
  state.counters["spots_per_s"] = benchmark::Counter(BurstSpots, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpotsBurstFrame)->Unit(benchmark::kMillisecond);

void BM_SpotsKeyAfterBurst(benchmark::State& state) {
  Fixture fixture;
  SpotsView view = fixture.FreshView();
  RendererState renderer;
  TakeSpotLines(view, fixture.lines, fixture.now);
  DrawSpotsPage(view, fixture.now);
  RenderFrame(ConsoleScreen(), {}, renderer, ColorMode::Palette16);
  long step = 1;
  for (auto _ : state) {
    // Down (or Up at the end): the selection moves, the page drawn and rendered.
    if (view.Board.Selected + 1 >= view.Board.Shown.size()) step = -1;
    if (view.Board.Selected == 0) step = 1;
    MoveSelection(view.Board, step);
    DrawSpotsPage(view, fixture.now);
    std::string frame = RenderFrame(ConsoleScreen(), {}, renderer, ColorMode::Palette16);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_SpotsKeyAfterBurst)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarvek
