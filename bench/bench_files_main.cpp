// tarvek_bench_files DIRECTORY COUNT [--no-station]: writes a QTH.DAT of COUNT
// generated records into DIRECTORY, and TRVMAIN.CFG for the bench station
// unless --no-station is given.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "bench/bench_console.h"

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main(int argc, char** argv) {
  std::size_t count = 0;
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--no-station") != 0)) {
    std::fprintf(stderr, "usage: %s DIRECTORY COUNT [--no-station]\n", argv[0]);
    return 2;
  }
  std::string_view countText = argv[2];
  auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
  if (error != std::errc{} || end != countText.data() + countText.size()) {
    std::fprintf(stderr, "%s: not a record count: %s\n", argv[0], argv[2]);
    return 2;
  }
  std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  std::vector<Position> positions = GeneratePositions(count);
  WritePrefixFile(directory, count, [&positions](std::size_t i) { return GeneratedRecord(i, positions[i]); });
  if (argc == 3) WriteStationFile(directory);
  return 0;
}
