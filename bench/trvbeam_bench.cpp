// trvbeam in bulk, as a filter for a list of calls or a cluster's spots: the
// real program answering 10,000 callsigns (the country file read once, the
// lines written as they come), its peak memory for 10 and for 10,000
// bearing queries as JSON (flat: nothing is held to the end), and one call
// answered in-process against a country file and station prepared once.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/country/country_file_path.h"
#include "model/records/prefix_file.h"
#include "programs/trvbeam/answer_output.h"
#include "programs/trvbeam/beam_answers.h"

namespace tarvek {

namespace {

namespace fs = std::filesystem;

constexpr int Calls = 10000;

// Reproducible callsigns of many countries: a prefix, a digit, one to three letters.
std::vector<std::string> MakeCalls(int count) {
  const char* prefixes[] = {"DJ", "W",  "K",  "VE", "JA", "G",  "F",  "EA", "I",  "VK", "ZL", "PY", "LU",
                            "UA", "SM", "OH", "OE", "HB", "ON", "PA", "ZS", "5B", "4X", "JH", "BY", "KH",
                            "VP", "EI", "GM", "OK", "SP", "YO", "LZ", "SV", "TA", "A6", "VU", "HS", "9M"};
  std::vector<std::string> calls;
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (int i = 0; i < count; ++i) {
    std::string call = prefixes[next(sizeof prefixes / sizeof prefixes[0])];
    call += static_cast<char>('0' + next(10));
    for (std::uint32_t letters = 1 + next(3); letters > 0; --letters) call += static_cast<char>('A' + next(26));
    calls.push_back(call);
  }
  return calls;
}

// A directory with the supplied QTH.DAT and the packaged country file.
struct BeamPlace {
  fs::path Path;
  std::string Error;
  BeamPlace() {
    char pattern[] = "/tmp/tarvek-trvbeam-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
      Error = "no temporary directory";
      return;
    }
    Path = pattern;
    std::error_code error;
    fs::copy_file(TARVEK_QTH_DAT, Path / "QTH.DAT", error);
    if (!error) fs::copy_file(PackagedCountryFile, Path / "CTY.DAT", error);
    if (error) Error = "no QTH.DAT or no country file (package hamradio-files): " + error.message();
  }
  ~BeamPlace() {
    std::error_code error;
    if (!Path.empty()) fs::remove_all(Path, error);
  }
};

struct ProgramRun {
  bool Ok = false;  // it answered: status 0, or 1 when some WHAT found nothing
  long PeakKib = 0;
};

// Runs trvbeam in the directory with the arguments, its output to /dev/null.
ProgramRun RunTrvbeam(const fs::path& directory, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(TRVBEAM_PROGRAM)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ProgramRun run;
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return run;
  run.Ok = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
  run.PeakKib = usage.ru_maxrss;
  return run;
}

std::vector<std::string> StationArguments() { return {"--station", "41.93,87.82"}; }

// The whole program: its start, QTH.DAT, the country file once, 10,000 calls
// resolved and written. Target: under 1 s.
void BM_TrvbeamTenThousandCalls(benchmark::State& state) {
  BeamPlace place;
  if (!place.Error.empty()) {
    state.SkipWithError(place.Error.c_str());
    return;
  }
  std::vector<std::string> arguments = StationArguments();
  for (std::string& call : MakeCalls(Calls)) arguments.push_back(std::move(call));
  for (auto _ : state) {
    if (!RunTrvbeam(place.Path, arguments).Ok) {
      state.SkipWithError("trvbeam failed");
      return;
    }
  }
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(Calls), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TrvbeamTenThousandCalls)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Bearing queries (some 60 places each) as JSON: the peak memory of 10 and
// of 10,000 queries, which answer 600,000 lines, are within a few hundred
// KiB of each other.
void BM_TrvbeamBearingsJson(benchmark::State& state) {
  BeamPlace place;
  if (!place.Error.empty()) {
    state.SkipWithError(place.Error.c_str());
    return;
  }
  std::vector<std::string> arguments = StationArguments();
  arguments.insert(arguments.end(), {"--format", "json"});
  for (int i = 0; i < state.range(0); ++i) arguments.push_back(std::to_string(10 + i % 350));
  long peak = 0;
  for (auto _ : state) {
    ProgramRun run = RunTrvbeam(place.Path, arguments);
    if (!run.Ok) {
      state.SkipWithError("trvbeam failed");
      return;
    }
    peak = std::max(peak, run.PeakKib);
  }
  state.counters["peak_kib"] = static_cast<double>(peak);
}
BENCHMARK(BM_TrvbeamBearingsJson)->Arg(10)->Arg(Calls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One call answered and written as a line of text, against the country
// file and the station prepared once: what a spot costs.
void BM_AnswerOneCall(benchmark::State& state) {
  AnswerSources sources;
  sources.Station = PrepareListStation(FromWestLongitude(41.93, 87.82));
  int read = ReadPrefixFile(TARVEK_QTH_DAT, [&sources](const PrefixRecord& record, std::int64_t, std::int64_t) {
    FillBeamEntry(sources.Rows.emplace_back(), record, sources.Station);
    return true;
  });
  sources.FindCountryFile = [] { return fs::path(PackagedCountryFile); };
  if (read != 0 || !RunCountryFile(sources).Load.Ok) {
    state.SkipWithError("no QTH.DAT or no country file (package hamradio-files)");
    return;
  }
  std::vector<std::string> calls = MakeCalls(Calls);
  AnswerWriter writer;
  writer.Settings.CallsignColumns = true;
  writer.Settings.Widths = TextColumnWidths(writer.Settings, sources.Rows, &sources.Country->Load.Table, 20);
  std::size_t next = 0;
  for (auto _ : state) {
    WhatAnswer answer = AnswerWhat(calls[next], sources, std::nullopt);
    std::string text = AnswerLines(writer, answer.Lines);
    benchmark::DoNotOptimize(text.data());
    next = (next + 1) % calls.size();
  }
}
BENCHMARK(BM_AnswerOneCall)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarvek
