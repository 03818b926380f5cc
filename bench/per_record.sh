#!/usr/bin/env bash
# What a beam run costs per record beyond its computation: system calls
# (strace -c) over 10 and 1,000,000 records, and heap allocations (valgrind's
# heap summary) over 10 and 100,000 records, each run in its own process
# (tarvek_beam_run, rows discarded). Prints "syscalls_per_record X" and
# "allocations_per_record X", the growth from the small run to the large one
# divided by the records added.
# Usage: bench/per_record.sh [BUILD_DIR]   (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-release}" && pwd)
run=$build/bench/tarvek_beam_run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for count in 10 100000 1000000; do "$build/bench/tarvek_bench_files" "$work/$count" "$count"; done

Syscalls() {  # directory: the calls strace counted in a whole run
  (cd "$1" && strace -f -c -o "$work/strace.txt" "$run" >/dev/null)
  awk '$NF == "total" { print $4 }' "$work/strace.txt"
}
Allocations() {  # directory: the heap blocks valgrind saw allocated in a whole run
  (cd "$1" && valgrind --tool=memcheck "$run" 2>&1 >/dev/null) |
    sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' | tr -d ,
}

small=$(Syscalls "$work/10")
large=$(Syscalls "$work/1000000")
echo "syscalls_small $small"
echo "syscalls_large $large"
awk -v s="$small" -v l="$large" 'BEGIN { printf "syscalls_per_record %.6f\n", (l - s) / (1000000 - 10) }'
small=$(Allocations "$work/10")
large=$(Allocations "$work/100000")
echo "allocations_small $small"
echo "allocations_large $large"
awk -v s="$small" -v l="$large" 'BEGIN { printf "allocations_per_record %.6f\n", (l - s) / (100000 - 10) }'
