#!/usr/bin/env bash
# Start-up: the CPU time trvmain has used when its first complete frame is on
# the screen of an 80x25 tmux window, read while it waits there.
#   startup_nocfg_ms: no TRVMAIN.CFG, the first frame is the notice that the
#     configuration file does not exist;
#   startup_title_ms: with TRVMAIN.CFG, the title screen once the window's
#     opening animation has ended and its last line is drawn;
#   startup_place_ms: the page of one place, from the prefix typed at the
#     lookup's prompt to the page drawn with the local times at both ends
#     (QTH.DAT run through, ZONES.DAT read, the system's tz database opened).
# Usage: bench/startup_cpu.sh [BUILD_DIR]   (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-release}" && pwd)
TRVMAIN=$build/bin/trvmain
TMUX_WORK=$(mktemp -d)
trap 'StopTrvmain; rm -rf "$TMUX_WORK"' EXIT
. bench/trvmain_tmux.sh

Measure() {  # name directory text
  StartTrvmain "$2"
  WaitForText "$3"
  local ns
  ns=$(CpuNs "$TRVMAIN_PID")
  StopTrvmain
  awk -v name="$1" -v ns="$ns" 'BEGIN { printf "%s %.2f\n", name, ns / 1e6 }'
}

MeasurePlacePage() {  # name directory
  StartTrvmain "$2"
  WaitForText "Please see the file README.DOC"
  TmuxRun send-keys Space
  WaitForText "Choose a prefix"
  TmuxRun send-keys Down Down Enter
  WaitForText "Enter a prefix"
  local before after
  before=$(CpuNs "$TRVMAIN_PID")
  # P99, the one prefix of the 100 generated that begins so.
  TmuxRun send-keys P99 Enter
  WaitForText "Local time at the station: "
  after=$(CpuNs "$TRVMAIN_PID")
  StopTrvmain
  awk -v name="$1" -v ns="$((after - before))" 'BEGIN { printf "%s %.2f\n", name, ns / 1e6 }'
}

mkdir -p "$TMUX_WORK/nocfg" "$TMUX_WORK/cfg"
"$build/bench/tarvek_bench_files" "$TMUX_WORK/nocfg" 100 --no-station
"$build/bench/tarvek_bench_files" "$TMUX_WORK/cfg" 100
cp "$build/ZONES.DAT" "$TMUX_WORK/cfg/"
Measure startup_nocfg_ms "$TMUX_WORK/nocfg" "Press any key to create the file now."
Measure startup_title_ms "$TMUX_WORK/cfg" "Please see the file README.DOC"
MeasurePlacePage startup_place_ms "$TMUX_WORK/cfg"
