// The terminal map: one frame at 80x25 and at 240x67, drawn into cells
// (every pixel's ground and light, the rings, the paths) and rendered as the
// bytes a terminal gets, from the supplied world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "model/map_model/world.h"
#include "screens/map_screen/map_cells.h"
#include "system/terminal/terminal_renderer.h"

namespace tarvek {

namespace {

void BM_MapFrame(benchmark::State& state) {
  std::string error;
  std::optional<WorldData> world = LoadWorld(TARVEK_WORLD_DAT, error);
  if (!world) {
    state.SkipWithError(error.c_str());
    return;
  }
  TerminalSize size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  auto moment = std::chrono::sys_days{std::chrono::year{2024} / 6 / 20} + std::chrono::hours{12};
  std::size_t bytes = 0;
  for (auto _ : state) {
    MapModel model = MakeMapModel({41.93, -87.82}, *world, RangeUnit::Miles, moment);
    AddMapPlace(model, "W6", "Los Angeles", {34.05, -118.24});
    CellPicture picture =
        DrawMapCells(model, model.Places[0], size, MapStatusLine(model, model.Places[0], size.Columns), false);
    RendererState renderer;  // a fresh terminal: the whole frame is sent
    bytes = RenderPicture(picture, renderer, ColorMode::Palette16).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MapFrame)->Args({25, 80})->Args({67, 240})->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tarvek
