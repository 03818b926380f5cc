// The terminal map: one frame at 80x25 and at 240x67 as the screen draws it
// with a rotator, drawn into cells (every pixel's ground, sampled over it,
// and light, the stored places as land, the rings, the borders, the paths,
// the antenna's beam) and rendered as the bytes a terminal gets, from the
// supplied world and QTH.DAT. BM_MapFrameWithGrid is the same with the
// Maidenhead fields. BM_MapFrameOverGround is the frame a screen draws when
// only the heading changed: the beam, the paths and the labels over a ground
// kept from the frame before. And the printed map, one PDF page on A4 and on A2 with
// the borders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "model/map_model/world.h"
#include "screens/map_screen/map_cells.h"
#include "system/map_paper/map_file.h"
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

void BM_MapFrameOverGround(benchmark::State& state) {
  std::string error;
  std::optional<WorldData> world = LoadWorld(TARVEK_WORLD_DAT, error);
  if (!world) {
    state.SkipWithError(error.c_str());
    return;
  }
  TerminalSize size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  auto moment = std::chrono::sys_days{std::chrono::year{2024} / 6 / 20} + std::chrono::hours{12};
  MapModel model = MakeMapModel({41.93, -87.82}, *world, RangeUnit::Miles, moment);
  if (AddPrefixFilePlaces(model, TARVEK_QTH_DAT) != 0) {
    state.SkipWithError("QTH.DAT cannot be read");
    return;
  }
  MapModel marked = model;
  AddMapPlace(marked, "W6", "Los Angeles", {34.05, -118.24});
  MapGround ground = DrawMapGround(model, size, false);
  std::size_t bytes = 0;
  int heading = 0;
  for (auto _ : state) {
    MapCellsOptions options;
    options.WithPaths = {marked.Places.back()};
    heading = (heading + 7) % 360;  // the antenna turns between frames
    options.Antenna = MapAntenna{static_cast<double>(heading), 60};
    options.StatusLine = MapStatusLine(model, marked.Places.back(), size.Columns, {true, "antenna 262\xF8"});
    CellPicture picture = DrawMapOver(ground, model, options);
    RendererState renderer;
    bytes = RenderPicture(picture, renderer, ColorMode::Palette16).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MapFrameOverGround)->Args({25, 80})->Args({67, 240})->Unit(benchmark::kMillisecond);

// The page drawn as a PDF: the land's raster, the lines, the labels (a
// place every 10 degrees of the globe), the title block; wall time, as the
// raster is shared among the processors.
void BM_PaperMap(benchmark::State& state) {
  std::string error;
  std::optional<WorldData> world = LoadWorld(TARVEK_WORLD_DAT, error);
  if (!world) {
    state.SkipWithError(error.c_str());
    return;
  }
  PaperSize paper = *PaperNamed(state.range(0) == 4 ? "a4" : "a2");
  MapModel model = MakeMapModel({41.93, -87.82}, *world, RangeUnit::Miles, std::nullopt);
  for (int latitude = -80; latitude <= 80; latitude += 10) {
    for (int longitude = -180; longitude < 180; longitude += 10) {
      AddMapPlace(model, std::to_string(latitude) + "/" + std::to_string(longitude), "",
                  {double(latitude), double(longitude)});
    }
  }
  MapPageText text{"Op W9XYZ Chicago IL USA", "Located at  41.93 Degrees N 87.82 Degrees W", "2026-12-25",
                   world->Source, "QTH.DAT"};
  std::size_t bytes = 0;
  for (auto _ : state) {
    MapFile file = RenderMapFile(MapFormat::Pdf, model, text, paper);
    bytes = file.Bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PaperMap)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace tarvek
