#include "bench_console.h"

#include <unistd.h>

#include <fstream>
#include <random>

#include "console_session.h"
#include "prefix_file.h"
#include "station_file.h"

std::vector<Position> GeneratePositions(std::size_t count) {
  std::mt19937_64 random(1234);
  std::uniform_real_distribution<double> latitude(-89.9, 89.9);
  std::uniform_real_distribution<double> longitude(-180, 180);
  std::vector<Position> positions(count);
  for (Position& p : positions) p = {latitude(random), longitude(random)};
  return positions;
}

BenchDirectory::BenchDirectory(const std::vector<Position>& positions) {
  previous_ = std::filesystem::current_path();
  directory_ = std::filesystem::temp_directory_path() / ("tarvek-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory_);
  std::filesystem::current_path(directory_);
  StationRecordBytes station = EncodeStationRecord(MakeStationRecord("Bench", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
  std::ofstream("TRVMAIN.CFG", std::ios::binary).write(reinterpret_cast<const char*>(station.data()), station.size());
  std::ofstream qth("QTH.DAT", std::ios::binary);
  std::string buffer;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    PrefixRecord record{"P" + std::to_string(i % 10000), "Place " + std::to_string(i), positions[i].Latitude,
                        positions[i].Longitude};
    PrefixRecordBytes bytes = EncodePrefixRecord(record);
    buffer.append(bytes.begin(), bytes.end());
    if (buffer.size() > (1 << 20)) {
      qth << buffer;
      buffer.clear();
    }
  }
  qth << buffer;
}

BenchDirectory::~BenchDirectory() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void StartBenchConsole() {
  ConsoleParts parts;
  parts.Backend = std::make_unique<NullBackend>();
  StartConsole("BENCH", std::move(parts));
}
