/*
 * Prepares a run that needs no terminal: generated station and prefix files in a temporary
 * directory, and a console whose backend discards its output. A BenchDirectory makes its directory
 * the current one before writing the files, so code that opens them by bare name finds them, and
 * it must stay alive until the run has finished reading.
 */
#include "bench/bench_console.h"

#include <unistd.h>

#include <fstream>
#include <random>

#include "model/records/station_file.h"
#include "runtime/console/console_session.h"

namespace tarvek {

std::vector<Position> GeneratePositions(std::size_t count) {
  // The fixed seed repeats the same positions on every run, and the braces below guarantee that
  // latitude is drawn before longitude.
  std::mt19937_64 random(1234);
  std::uniform_real_distribution<double> latitude(-89.9, 89.9);
  std::uniform_real_distribution<double> longitude(-180, 180);
  std::vector<Position> positions(count);
  for (Position& p : positions) p = {latitude(random), longitude(random)};
  return positions;
}

PrefixRecord GeneratedRecord(std::size_t index, const Position& position) {
  // Appended rather than concatenated: GCC 12 warns falsely (-Wrestrict) on "P" + std::to_string at -O3.
  PrefixRecord record{"P", "Place ", position.Latitude, position.Longitude};
  // The remainder keeps the prefix to five characters at most: index 12345 gives P2345, as index
  // 2345 does, so prefixes repeat while places stay distinct.
  record.Prefix += std::to_string(index % 10000);
  record.Place += std::to_string(index);
  return record;
}

void WriteStationFile(const std::filesystem::path& directory) {
  StationRecordBytes station =
      EncodeStationRecord(MakeStationRecord("Bench", "W9XYZ", "Chicago", "IL", "USA", 41.93f, 87.82f));
  std::ofstream(directory / StationFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(station.data()), station.size());
}

void WritePrefixFile(const std::filesystem::path& directory, std::size_t count,
                     const std::function<PrefixRecord(std::size_t)>& makeRecord) {
  std::ofstream qth(directory / "QTH.DAT", std::ios::binary);
  std::string buffer;
  for (std::size_t i = 0; i < count; ++i) {
    PrefixRecordBytes bytes = EncodePrefixRecord(makeRecord(i));
    buffer.append(bytes.begin(), bytes.end());
    if (buffer.size() > (1 << 20)) {
      qth << buffer;
      buffer.clear();
    }
  }
  // Writes what remains below the 1 MiB threshold; with a count of 0 the file is created empty.
  qth << buffer;
}

BenchDirectory::BenchDirectory(const std::vector<Position>& positions) {
  Enter();
  WritePrefixFile(directory_, positions.size(),
                  [&positions](std::size_t i) { return GeneratedRecord(i, positions[i]); });
}

BenchDirectory::BenchDirectory(const std::vector<PrefixRecord>& records) {
  Enter();
  WritePrefixFile(directory_, records.size(), [&records](std::size_t i) { return records[i]; });
}

void BenchDirectory::Enter() {
  previous_ = std::filesystem::current_path();
  // The process id keeps concurrent processes apart, but within one process the path is the same
  // each time, so one BenchDirectory must be gone before the next is built.
  directory_ = std::filesystem::temp_directory_path() / ("tarvek-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory_);
  std::filesystem::current_path(directory_);
  WriteStationFile(directory_);
}

BenchDirectory::~BenchDirectory() {
  // Leaves the directory before removing it; the error code keeps a failed removal from throwing
  // out of the destructor.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void StartBenchConsole() {
  ConsoleParts parts;
  parts.Backend = std::make_unique<NullBackend>();
  StartConsole("BENCH", std::move(parts));
}

}  // namespace tarvek
