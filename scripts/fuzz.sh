#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang and runs each for a while
# (default 10 seconds) on a copy of its seed corpus; fails when one fails.
# Usage: scripts/fuzz.sh [seconds-per-harness] [harness ...]
# New corpus entries, logs and crash inputs go to fuzz/corpus-run/, never into
# fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift || true
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [seconds-per-harness] [harness ...]" >&2
  exit 2
fi

# The fuzzer and sanitizer runtimes are in libclang-rt-14-dev, which clang only recommends.
scripts/setup-packages.sh clang libfuzzer-14-dev libclang-rt-14-dev

# harness, longest input in bytes
harnesses=(
  "key_decoder 512"
  "input_items 512"
  "prompt 400"
  "number_text 8"
  "beam_records 1154"
  "country_file 4096"
  "rotator_config 1024"
  "qth_csv 2048"
  "spot_line 4200"
  "zone_file 2048"
)
if [ $# -gt 0 ]; then
  chosen=()
  for name in "$@"; do
    found=
    for entry in "${harnesses[@]}"; do
      [ "${entry%% *}" = "$name" ] && chosen+=("$entry") && found=1
    done
    [ -n "$found" ] || { echo "no harness named $name" >&2; exit 2; }
  done
  harnesses=("${chosen[@]}")
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVEK_FUZZ=ON -DTARVEK_TESTS=OFF -DTARVEK_BENCH=OFF -DTARVEK_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target tarvek_fuzz >/dev/null

run=fuzz/corpus-run
mkdir -p "$run"
failed=()
for entry in "${harnesses[@]}"; do
  read -r name longest <<<"$entry"
  corpus=$run/$name
  rm -rf "$corpus" "$run/$name.log" "$run/$name"-crash-* "$run/$name"-leak-* "$run/$name"-timeout-* "$run/$name"-oom-*
  mkdir -p "$corpus"
  cp fuzz/corpus/"$name"/* "$corpus"/
  status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -max_len="$longest" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$run/$name-" "$corpus" >"$run/$name.log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/$name.log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    printf '%-14s %12s executions in %s s\n' "$name" "${executions:-?}" "$seconds"
  else
    printf '%-14s FAILED (exit %s) after %s executions; log %s\n' "$name" "$status" "${executions:-?}" "$run/$name.log"
    grep -m 1 -A 12 -E 'Invariant broken|ERROR: |runtime error' "$run/$name.log" || tail -n 20 "$run/$name.log"
    ls "$run/$name"-* 2>/dev/null | sed 's/^/  input: /'  || true
    failed+=("$name")
  fi
done

echo "fuzz: $((${#harnesses[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
