#!/usr/bin/env bash
# Builds the Release benchmarks and runs them all, then prints each figure
# beside its target and whether it is met (bench/README.md says what each
# figure means). The raw results are kept in build-release/bench-results/.
# Takes about two minutes; run it on an otherwise quiet machine.
set -euo pipefail
cd "$(dirname "$0")/.."

# gmt and its crude coastlines only for the yardstick of the printed map.
scripts/setup-packages.sh jq strace valgrind time gmt gmt-gshhg-low
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVEK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
results=$build/bench-results
mkdir -p "$results"

echo "The beam engine (5 repetitions each, interleaved; the fastest counts) ..."
"$build/bench/tarvek_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_out="$results/beam.json" --benchmark_out_format=json >"$results/beam.txt" 2>&1
echo "Terminal traffic ..."
"$build/bench/tarvek_frame_bench" --benchmark_out="$results/frames.json" --benchmark_out_format=json \
  >"$results/frames.txt" 2>&1
echo "The DX cluster page: a burst of 1,000 spots, a key after it ..."
"$build/bench/spots_page_bench" --benchmark_out="$results/spots_page.json" --benchmark_out_format=json \
  >"$results/spots_page.txt" 2>&1
echo "System calls and allocations per record ..."
bench/per_record.sh "$build" >"$results/per_record.txt"
echo "Peak memory ..."
bench/memory.sh "$build" >"$results/memory.txt"
echo "Waiting for a key (4 x 5 s) ..."
bench/idle_cpu.sh "$build" >"$results/idle.txt"
echo "Start-up ..."
bench/startup_cpu.sh "$build" >"$results/startup.txt"
echo "The map: terminal frames, and trvmap beside GMT ..."
"$build/bench/map_bench" --benchmark_repetitions=5 --benchmark_out="$results/map.json" --benchmark_out_format=json \
  >"$results/map.txt" 2>&1
bench/map_run.sh "$build" >"$results/map_run.txt"
echo "The time at a place ..."
"$build/bench/zone_bench" --benchmark_repetitions=5 --benchmark_out="$results/zones.json" --benchmark_out_format=json \
  >"$results/zones.txt" 2>&1
echo "trvbeam: one callsign, the whole list ..."
bench/trvbeam_run.sh "$build" >"$results/trvbeam_run.txt"
echo "trvbeam in bulk: 10,000 callsigns, peak memory over 10,000 bearing queries ..."
"$build/bench/trvbeam_bench" --benchmark_out="$results/trvbeam_bulk.json" --benchmark_out_format=json \
  >"$results/trvbeam_bulk.txt" 2>&1

# Beam figures in ns per record: the fastest repetition, since a busy
# machine only ever adds time; "error" when the run failed (awk reads it as
# 0, and a ratio with a 0 below is shown as 99, missed).
Beam() {
  jq -r --arg name "$1" '[.benchmarks[]
    | select(.run_name == $name and .run_type == "iteration" and .error_occurred != true) | .per_record]
    | if length == 0 then "error" else (min * 1e9 | tostring) end' "$results/beam.json"
}
BeamFailed() {
  jq -r --arg prefix "$1" '[.benchmarks[] | select((.run_name | startswith($prefix)) and .error_occurred == true)]
    | length > 0' "$results/beam.json"
}
Frame() {  # run name, counter
  jq -r --arg name "$1" --arg counter "$2" '[.benchmarks[] | select(.run_name == $name)][0][$counter]' \
    "$results/frames.json"
}
Value() { awk -v key="$1" '$1 == key { print $2 }' "$results"/per_record.txt "$results"/memory.txt "$results"/idle.txt "$results"/startup.txt "$results"/map_run.txt "$results"/trvbeam_run.txt; }
# A figure of the trvbeam bulk benchmarks: run name, field; "error" when it failed.
Bulk() {
  jq -r --arg name "$1" --arg field "$2" '[.benchmarks[] | select(.run_name == $name and .error_occurred != true)
    | .[$field]] | if length == 0 then "error" else (.[0] | tostring) end' "$results/trvbeam_bulk.json"
}
# A terminal map frame's CPU time in ms: the fastest repetition.
MapFrame() {
  jq -r --arg name "$1" '[.benchmarks[] | select(.run_name == $name and .run_type == "iteration") | .cpu_time] | min' \
    "$results/map.json"
}

run=$(Beam "BM_BeamRun/min_time:2.000")
compute=$(Beam "BM_ComputeOnly/min_time:2.000")
read_only=$(Beam "BM_ReadOnly/min_time:2.000")
naive=$(Beam "BM_NaiveFormula/min_time:2.000")
per_row=$(Beam "BM_NaivePerRow/min_time:2.000")
identical=$([ "$(BeamFailed BM_NaiveFormula)" = false ] && echo yes || echo NO)

{
  echo "figure|measured|target|met"
  awk -v r="$run" -v c="$compute" -v rd="$read_only" 'BEGIN {
    ratio = c + rd > 0 ? r / (c + rd) : 99
    printf "BM_BeamRun|%.1f ns/record (%.2f M records/s); %.3f x (Compute + Read)|<= 1.1 x (%.1f + %.1f ns)|%s\n",
      r, 1000 / r, ratio, c, rd, ratio <= 1.1 ? "met" : "MISSED" }'
  awk -v s="$(Value syscalls_per_record)" -v a="$(Value allocations_per_record)" 'BEGIN {
    printf "BM_BeamRun, system calls per record|%.4f (one read per 64 KiB block: %.4f)|none per record|%s\n",
      s, 66 / 65536, s < 0.01 ? "met" : "MISSED"
    printf "BM_BeamRun, allocations per record|%.4f|none per record|%s\n", a, a == 0 ? "met" : "MISSED" }'
  awk -v c="$compute" -v n="$naive" -v id="$identical" 'BEGIN {
    ratio = n > 0 ? c / n : 99
    printf "BM_ComputeOnly|%.1f ns/record; %.3f x Naive; identical on 1,000,000 rows: %s|<= 0.8 x Naive, identical|%s\n",
      c, ratio, id, ratio <= 0.8 && id == "yes" ? "met" : "MISSED" }'
  awk -v rd="$read_only" 'BEGIN { printf "BM_ReadOnly|%.1f ns/record|(part of BM_BeamRun'"'"'s target)|-\n", rd }'
  awk -v n="$naive" 'BEGIN { printf "BM_NaiveFormula|%.1f ns/record|(the yardstick)|-\n", n }'
  awk -v p="$per_row" -v c="$compute" 'BEGIN {
    printf "BM_NaivePerRow (not a target)|%.1f ns/record; Compute = %.3f x this|(station trig per row)|-\n", p, (p > 0 ? c / p : 99) }'
  for mode in 0 1; do
    name=$([ $mode = 0 ] && echo "16 colours" || echo "24-bit colour")
    bytes=$(Frame "BM_PageFrame/truecolor:$mode" bytes_per_frame)
    glyphs=$(Frame "BM_PageFrame/truecolor:$mode" glyph_bytes)
    awk -v b="$bytes" -v g="$glyphs" -v name="$name" 'BEGIN {
      printf "BM_PageFrame, %s|%d bytes; glyphs %d bytes; %.2f x|<= 1.5 x glyph bytes|%s\n",
        name, b, g, (g > 0 ? b / g : 99), (g > 0 && b <= 1.5 * g ? "met" : "MISSED") }'
  done
  for mode in 0 1; do
    name=$([ $mode = 0 ] && echo "16 colours" || echo "24-bit colour")
    bytes=$(Frame "BM_MenuMove/truecolor:$mode" bytes_per_frame)
    awk -v b="$bytes" -v name="$name" 'BEGIN {
      printf "BM_MenuMove, %s|%d bytes|<= 150 bytes|%s\n", name, b, b <= 150 ? "met" : "MISSED" }'
  done
  awk -v s="$(Value memory_small_kib)" -v l="$(Value memory_large_kib)" 'BEGIN {
    printf "Peak memory, 1,000,000 vs 10 records|%d vs %d KiB: %+d KiB|<= +1024 KiB|%s\n",
      l, s, l - s, l - s <= 1024 ? "met" : "MISSED" }'
  for wait in menu break panel listing; do
    awk -v p="$(Value idle_${wait}_pct)" -v k="$(Value idle_${wait}_wakeups)" -v w="$wait" 'BEGIN {
      names["menu"] = "main menu"; names["break"] = "break report"
      names["panel"] = "listing panel prompt"; names["listing"] = "listing page prompt"
      printf "Waiting 5 s, %s|%.3f %% of a core|< 1 %%|%s\n", names[w], p, p < 1 ? "met" : "MISSED"
      printf "Waiting 5 s, %s, wakeups|%.2f per second|<= 1 per second|%s\n", names[w], k, k <= 1 ? "met" : "MISSED" }'
  done
  awk -v n="$(Value startup_nocfg_ms)" -v t="$(Value startup_title_ms)" -v p="$(Value startup_place_ms)" 'BEGIN {
    printf "Start-up, no TRVMAIN.CFG notice|%.1f ms CPU|< 20 ms|%s\n", n, n < 20 ? "met" : "MISSED"
    printf "Start-up, title screen|%.1f ms CPU|< 20 ms|%s\n", t, t < 20 ? "met" : "MISSED"
    printf "Start-up, the page of one place with its local times|%.1f ms CPU|< 20 ms|%s\n", p, p < 20 ? "met" : "MISSED" }'
  for size in "25/80 80x25" "67/240 240x67"; do
    read -r name shown <<<"$size"
    awk -v m="$(MapFrame "BM_MapFrame/$name")" -v s="$shown" 'BEGIN {
      printf "Terminal map frame, %s|%.2f ms CPU|< 20 ms|%s\n", s, m, m < 20 ? "met" : "MISSED" }'
  done
  awk -v t="$(Value map_trvmap_ms)" -v g="$(Value map_gmt_ms)" -v r="$(Value map_ratio)" 'BEGIN {
    printf "trvmap, the whole run for an A2 PDF|%d ms; GMT'"'"'s gmt coast -N1 of the same page %d ms: %.2f x|<= 0.5 x GMT|%s\n",
      t, g, r, r <= 0.5 ? "met" : "MISSED" }'
  awk -v t="$(Value map_a4_trvmap_ms)" -v g="$(Value map_a4_gmt_ms)" -v r="$(Value map_a4_ratio)" 'BEGIN {
    printf "trvmap, the whole run for an A4 PDF|%d ms; GMT'"'"'s gmt coast -N1 of the same page %d ms: %.2f x|<= 0.5 x GMT|%s\n",
      t, g, r, r <= 0.5 ? "met" : "MISSED" }'
  awk -v k="$(Value map_peak_kib)" 'BEGIN {
    printf "trvmap, peak memory on A2|%d KiB|< 48 MiB|%s\n", k, k < 49152 ? "met" : "MISSED" }'
  awk -v c="$(Value trvbeam_call_ms)" -v l="$(Value trvbeam_list_ms)" 'BEGIN {
    printf "trvbeam, one callsign through the country file|%.1f ms CPU|< 20 ms|%s\n", c, c < 20 ? "met" : "MISSED"
    printf "trvbeam, the whole list of 413|%.1f ms CPU|< 30 ms|%s\n", l, l < 30 ? "met" : "MISSED" }'
  awk -v t="$(Bulk "BM_TrvbeamTenThousandCalls/min_time:2.000/real_time" real_time)" 'BEGIN {
    printf "trvbeam, 10,000 callsigns (the whole run)|%.0f ms|< 1000 ms|%s\n", t, t > 0 && t < 1000 ? "met" : "MISSED" }'
  awk -v s="$(Bulk "BM_TrvbeamBearingsJson/10/iterations:3/real_time" peak_kib)" \
    -v l="$(Bulk "BM_TrvbeamBearingsJson/10000/iterations:3/real_time" peak_kib)" 'BEGIN {
    printf "trvbeam, peak memory, 10,000 vs 10 bearing queries as JSON|%d vs %d KiB: %+d KiB|<= +1024 KiB|%s\n",
      l, s, l - s, s > 0 && l - s <= 1024 ? "met" : "MISSED" }'
  awk -v z="$(jq -r '[.benchmarks[] | select(.run_name == "BM_ZoneAt" and .run_type == "iteration") | .cpu_time]
    | min' "$results/zones.json")" 'BEGIN {
    printf "The zone at a position|%.1f ns|<= 1000 ns|%s\n", z, z <= 1000 ? "met" : "MISSED" }'
} >"$results/table.txt"

echo
column -t -s '|' "$results/table.txt"
