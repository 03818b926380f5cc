// A console for benchmarks: no terminal, no waits, a temporary working
// directory with a generated station file and prefix location file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/records/prefix_file.h"
#include "runtime/console/console_backend.h"

namespace tarvek {

// Shows nothing, reads nothing; time stands still.
class NullBackend : public ConsoleBackend {
 public:
  void Present(const ScreenGrid&, const CursorState&) override {}
  void ReadKeys(int, std::vector<std::string>&) override {}
  void DiscardInput() override {}
  ConsoleEvent TakeEvent() override { return ConsoleEvent::None; }
  std::int64_t NowMs() override { return 0; }
  bool ScreenVisible() override { return true; }
  bool IsMonochrome() override { return false; }
  int AnimationPaceMs() override { return 0; }
  int ExecProgram(const std::string&) override { return 0; }
  void Finish(bool) override {}
};

struct Position {
  double Latitude;
  double Longitude;
};

// Reproducible places spread over the globe.
std::vector<Position> GeneratePositions(std::size_t count);

// The record a generated file holds at index (from 0) for that position:
// prefix "P<index mod 10000>", place "Place <index>".
PrefixRecord GeneratedRecord(std::size_t index, const Position& position);

// TRVMAIN.CFG for the bench station (41.93 N, 87.82 W) in directory.
void WriteStationFile(const std::filesystem::path& directory);

// QTH.DAT in directory with count records, record i made by makeRecord(i);
// written in blocks, so that a million records take little memory.
void WritePrefixFile(const std::filesystem::path& directory, std::size_t count,
                     const std::function<PrefixRecord(std::size_t)>& makeRecord);

// A working directory with TRVMAIN.CFG and a QTH.DAT of the given positions
// (or records); entered on construction, left and removed on destruction.
class BenchDirectory {
 public:
  explicit BenchDirectory(const std::vector<Position>& positions);
  explicit BenchDirectory(const std::vector<PrefixRecord>& records);
  ~BenchDirectory();
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

 private:
  void Enter();

  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

// Starts the console on a NullBackend for the length of a benchmark.
void StartBenchConsole();

}  // namespace tarvek
