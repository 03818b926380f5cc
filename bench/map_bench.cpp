// The terminal map: one frame at 80x25 and at 240x67 as the screen draws it
// with a rotator, drawn into cells (every pixel's ground, sampled over it,
// and light, the stored places as land, the rings, the paths, the antenna's
// beam) and rendered as the bytes a terminal gets, from the supplied world
// and QTH.DAT. BM_MapFrameWithGrid is the same with the Maidenhead fields.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "model/map_model/world.h"
#include "screens/map_screen/map_cells.h"
#include "system/terminal/terminal_renderer.h"

namespace tarvek {

namespace {

void MapFrame(benchmark::State& state, bool grid) {
  std::string error;
  std::optional<WorldData> world = LoadWorld(TARVEK_WORLD_DAT, error);
  if (!world) {
    state.SkipWithError(error.c_str());
    return;
  }
  TerminalSize size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  auto moment = std::chrono::sys_days{std::chrono::year{2024} / 6 / 20} + std::chrono::hours{12};
  MapModel stored = MakeMapModel({41.93, -87.82}, *world, RangeUnit::Miles, std::nullopt);
  if (AddPrefixFilePlaces(stored, TARVEK_QTH_DAT) != 0) {
    state.SkipWithError("QTH.DAT cannot be read");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    MapModel model = MakeMapModel({41.93, -87.82}, *world, RangeUnit::Miles, moment);
    model.Places = stored.Places;
    MapModel marked = model;
    AddMapPlace(marked, "W6", "Los Angeles", {34.05, -118.24});
    MapCellsOptions options;
    options.WithPaths = {marked.Places.back()};
    options.Grid = grid;
    options.Antenna = MapAntenna{262, 60};
    options.StatusLine = MapStatusLine(model, marked.Places.back(), size.Columns, {true, "antenna 262\xF8"});
    CellPicture picture = DrawMapCells(model, size, options);
    RendererState renderer;  // a fresh terminal: the whole frame is sent
    bytes = RenderPicture(picture, renderer, ColorMode::Palette16).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

void BM_MapFrame(benchmark::State& state) { MapFrame(state, false); }
BENCHMARK(BM_MapFrame)->Args({25, 80})->Args({67, 240})->Unit(benchmark::kMillisecond);

void BM_MapFrameWithGrid(benchmark::State& state) { MapFrame(state, true); }
BENCHMARK(BM_MapFrameWithGrid)->Args({67, 240})->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tarvek
