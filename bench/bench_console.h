// A console for benchmarks: no terminal, no waits, a temporary working
// directory with a generated station file and prefix location file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console_backend.h"

// Shows nothing, reads nothing; time stands still.
class NullBackend : public ConsoleBackend {
 public:
  void Present(const ScreenGrid&, const CursorState&) override {}
  std::string ReadInput(int) override { return ""; }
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

// A working directory with TRVMAIN.CFG (41.93 N, 87.82 W) and a QTH.DAT of
// the given positions; entered on construction, left and removed on destruction.
class BenchDirectory {
 public:
  explicit BenchDirectory(const std::vector<Position>& positions);
  ~BenchDirectory();
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

// Starts the console on a NullBackend for the length of a benchmark.
void StartBenchConsole();
