#!/usr/bin/env bash
# The printed map: trvmap's whole run for a PDF of Chicago's map beside GMT's
# own azimuthal equidistant map of the same station (gmt coast, the same
# crude GSHHG shorelines, land and sea filled), both timed in this run, the
# best of several runs each; and trvmap's peak resident memory.
#   map_trvmap_ms, map_gmt_ms, map_ratio, map_peak_kib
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
trvmap_ms=$(Best "$build/bin/trvmap" -o map.pdf)
export GMT_END_SHOW=off
gmt_ms=$(Best gmt coast -JE-87.82/41.93/180/18c -Rg -Dc -Ggreen -Slightblue -W0.25p -pdf gmtmap)
[ -s gmtmap.pdf ] || { echo "gmt made no map" >&2; exit 1; }
peak=$(/usr/bin/time -f %M "$build/bin/trvmap" -o peak.pdf 2>&1 >/dev/null | tail -n 1)
echo "map_trvmap_ms $trvmap_ms"
echo "map_gmt_ms $gmt_ms"
awk -v t="$trvmap_ms" -v g="$gmt_ms" 'BEGIN { printf "map_ratio %.3f\n", (g > 0 ? t / g : 99) }'
echo "map_peak_kib $peak"
