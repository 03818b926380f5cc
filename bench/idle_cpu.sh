#!/usr/bin/env bash
# Waiting for a key: the share of one core trvmain uses while it is left
# waiting 5 seconds in an 80x25 tmux window, and how often it wakes up
# meanwhile (idle_WAIT_wakeups, per second), at four waits:
#   idle_menu_pct     the main menu,
#   idle_break_pct    the break report after Ctrl+C at the main menu,
#   idle_panel_pct    the panel before the screen listing (its continue prompt),
#   idle_listing_pct  the continue prompt under the listing's first page,
#   idle_cluster_pct  the DX cluster page, connected to the tests' node on
#                     loopback once it has sent its spots (quiet: 0 wakeups).
# Usage: bench/idle_cpu.sh [BUILD_DIR]   (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-release}" && pwd)
TRVMAIN=$build/bin/trvmain
TMUX_WORK=$(mktemp -d)
NODE_PID=
trap 'StopTrvmain; [ -n "$NODE_PID" ] && kill "$NODE_PID"; rm -rf "$TMUX_WORK"' EXIT
. bench/trvmain_tmux.sh
seconds=5

# Sample WAIT: trvmain's CPU time over the next 5 s, as a percentage of one
# core (idle_WAIT_pct), and its wakeups per second (idle_WAIT_wakeups).
Sample() {
  sleep 0.5  # the screen has just been drawn: let what follows a key settle
  local cpu0 cpu1 wall0 wall1 woken0 woken1
  wall0=$(NowNs); cpu0=$(CpuNs "$TRVMAIN_PID"); woken0=$(Wakeups "$TRVMAIN_PID")
  sleep "$seconds"
  wall1=$(NowNs); cpu1=$(CpuNs "$TRVMAIN_PID"); woken1=$(Wakeups "$TRVMAIN_PID")
  awk -v name="$1" -v cpu=$((cpu1 - cpu0)) -v wall=$((wall1 - wall0)) -v woken=$((woken1 - woken0)) \
    'BEGIN { printf "idle_%s_pct %.3f\nidle_%s_wakeups %.2f\n", name, 100 * cpu / wall, name, woken * 1e9 / wall }'
}

# From the start to the main menu: the title screen's own pause of 2 s runs
# out, then its continue prompt takes a key.
ToMainMenu() {
  StartTrvmain "$TMUX_WORK/cfg"
  WaitForText ".....Press any key to continue....."
  TmuxRun send-keys Enter
  WaitForText "EXIT to DOS"
}

"$build/bench/tarvek_bench_files" "$TMUX_WORK/cfg" 100

ToMainMenu
Sample menu
TmuxRun send-keys C-c
WaitForText "Hit any key to return to system"
Sample break
StopTrvmain

ToMainMenu
TmuxRun send-keys Enter  # the highlighted first item: the screen listing
WaitForText "All bearings are computed to"
Sample panel
TmuxRun send-keys Enter
WaitForText "Bearing"
Sample listing
StopTrvmain

# The DX cluster page: the tests' node (tests/cluster) on a free loopback
# port, CLUSTER.CFG naming it, the page opened once the node has said all.
python3 tests/cluster/cluster_node.py dxspider >"$TMUX_WORK/node.port" &
NODE_PID=$!
for _ in $(seq 100); do [ -s "$TMUX_WORK/node.port" ] && break; sleep 0.05; done
echo "127.0.0.1 $(head -n 1 "$TMUX_WORK/node.port")" >"$TMUX_WORK/cfg/CLUSTER.CFG"
ToMainMenu
TmuxRun send-keys Down Down Down Enter  # "Watch the DX cluster"
WaitForText "connected"
sleep 1
Sample cluster
StopTrvmain
rm -f "$TMUX_WORK/cfg/CLUSTER.CFG"
