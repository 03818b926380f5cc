// tarvek_beam_run: one run of the beam engine over TRVMAIN.CFG and QTH.DAT in
// the current directory with an output that discards the rows, then the
// records seen and the process's peak resident memory (getrusage), as
// "records=N peak_rss_kib=K".
#include <sys/resource.h>

#include <cstdio>
#include <exception>

#include "bench/bench_console.h"
#include "runtime/record_loop/record_loop.h"

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main() {
  long records = 0;
  long checksum = 0;
  try {
    StartBenchConsole();
    RunRecordLoop([&](const BeamEntry& entry, const RunStation&) {
      ++records;
      checksum += entry.Bearing + entry.Range;
      return LoopAnswer::GoOn;
    });
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tarvek_beam_run: %s\n", failure.what());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("records=%ld peak_rss_kib=%ld checksum=%ld\n", records, usage.ru_maxrss, checksum);
  return 0;
}
