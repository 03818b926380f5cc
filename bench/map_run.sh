#!/usr/bin/env bash
# The printed map: trvmap's whole run for an A2 PDF of Chicago's map beside
# GMT's own azimuthal equidistant map of the same station on the same page
# (gmt coast, the same crude GSHHG shorelines, land and sea filled, the
# national borders drawn), both timed in this run, the best of several runs
# each; the same on A4; and trvmap's peak resident memory on A2.
#   map_trvmap_ms, map_gmt_ms, map_ratio, map_peak_kib (A2)
#   map_a4_trvmap_ms, map_a4_gmt_ms, map_a4_ratio
# Usage: bench/map_run.sh [BUILD_DIR]   (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=7

"$build/bench/tarvek_bench_files" "$work" 100 >/dev/null
cp "$build/QTH.DAT" "$build/WORLD.DAT" "$work/"

# The best wall time of a command, in milliseconds.
Best() {
  local best=
  for _ in $(seq "$runs"); do
    local start end ms
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

cd "$work"
export GMT_END_SHOW=off
# GMT's disc as large as trvmap's on the same paper: 1065.8 points (37.6 cm)
# across on A2, 487.3 points (17.2 cm) on A4.
gmt_a2=(gmt coast -JE-87.82/41.93/180/37.6c -Rg -Dc -Ggreen -Slightblue -W0.25p -N1 --PS_MEDIA=A2 -pdf gmta2)
gmt_a4=(gmt coast -JE-87.82/41.93/180/17.2c -Rg -Dc -Ggreen -Slightblue -W0.25p -N1 --PS_MEDIA=A4 -pdf gmta4)
trvmap_ms=$(Best "$build/bin/trvmap" --paper a2 -o map.pdf)
gmt_ms=$(Best "${gmt_a2[@]}")
[ -s gmta2.pdf ] || { echo "gmt made no map" >&2; exit 1; }
a4_trvmap_ms=$(Best "$build/bin/trvmap" --paper a4 -o map4.pdf)
a4_gmt_ms=$(Best "${gmt_a4[@]}")
peak=$(/usr/bin/time -f %M "$build/bin/trvmap" --paper a2 -o peak.pdf 2>&1 >/dev/null | tail -n 1)
Ratio() { awk -v t="$1" -v g="$2" 'BEGIN { printf "%.3f", (g > 0 ? t / g : 99) }'; }
echo "map_trvmap_ms $trvmap_ms"
echo "map_gmt_ms $gmt_ms"
echo "map_ratio $(Ratio "$trvmap_ms" "$gmt_ms")"
echo "map_a4_trvmap_ms $a4_trvmap_ms"
echo "map_a4_gmt_ms $a4_gmt_ms"
echo "map_a4_ratio $(Ratio "$a4_trvmap_ms" "$a4_gmt_ms")"
echo "map_peak_kib $peak"
