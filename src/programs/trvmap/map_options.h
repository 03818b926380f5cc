// trvmap's command line.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/geo/range_unit.h"
#include "system/map_paper/map_file.h"
#include "system/map_paper/paper_size.h"

namespace tarvek {

// A picture's size in pixels, as --size gives it.
struct PictureSize {
  int Width = 0;
  int Height = 0;
};

struct MapOptions {
  std::optional<std::filesystem::path> Output;
  std::optional<PaperSize> Paper;
  std::optional<PictureSize> Size;
  std::optional<std::string> Station;  // --station as given: LAT,LON or a locator
  std::optional<std::string> Path;     // --path as given: a prefix or a callsign
  bool Grid = false;
  bool Print = false;
  RangeUnit Unit = RangeUnit::Miles;
  bool Night = false;
  std::optional<std::chrono::sys_seconds> NightMoment;  // none: now
};

// Reads the arguments (and TARVEK_UNITS, null when unset, which an option
// overrides) into options, a value after its option or after "="
// (--paper=letter, --night=2026-12-21T18:00Z). Returns -1 when the map is to
// be drawn; else the status to end with, once --help or --version has been
// written to out or what is wrong to err.
int ReadMapOptions(const std::vector<std::string>& arguments, const char* unitsVariable, MapOptions& options,
                   std::FILE* out, std::FILE* err);

}  // namespace tarvek
