#!/usr/bin/env bash
# Peak memory of a beam run: one run of the engine over 10 records and one
# over 1,000,000, each in its own process (tarvek_beam_run, getrusage
# ru_maxrss), with /usr/bin/time -v as a second witness when it is there.
# Usage: bench/memory.sh [BUILD_DIR]   (default build-release)
# Prints "memory_small_kib N", "memory_large_kib N", "memory_growth_kib N".
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-release}" && pwd)
files=$build/bench/tarvek_bench_files
run=$build/bench/tarvek_beam_run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PeakKib() {  # directory
  (cd "$1" && "$run") | sed -n 's/.*peak_rss_kib=\([0-9]*\).*/\1/p'
}

"$files" "$work/small" 10
"$files" "$work/large" 1000000
small=$(PeakKib "$work/small")
large=$(PeakKib "$work/large")
echo "memory_small_kib $small"
echo "memory_large_kib $large"
echo "memory_growth_kib $((large - small))"
if [ -x /usr/bin/time ]; then
  for size in small large; do
    kib=$(cd "$work/$size" && /usr/bin/time -v "$run" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
    echo "memory_${size}_time_v_kib $kib"
  done
fi
