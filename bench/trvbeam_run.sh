#!/usr/bin/env bash
# trvbeam's whole run as a logger calls it: the CPU time (user and system)
# of the process, the best of many runs, for one callsign answered through
# the country file and for the whole list of the supplied QTH.DAT.
#   trvbeam_call_ms, trvbeam_list_ms
# Usage: bench/trvbeam_run.sh [BUILD_DIR]   (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/tarvek_bench_files" "$work" 100 >/dev/null
cp "$build/QTH.DAT" "$work/"
cp /usr/share/hamradio-files/cty.dat "$work/CTY.DAT"

# The least CPU time of runs of the command, in milliseconds (wait4's
# resource use of the child, to the microsecond).
python3 - "$work" "$build/bin/trvbeam" <<'PY'
import os, sys
work, trvbeam = sys.argv[1], sys.argv[2]
os.chdir(work)
def best(arguments, runs=40):
    least = None
    for _ in range(runs):
        pid = os.fork()
        if pid == 0:
            null = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null, 1)
            os.execv(trvbeam, [trvbeam] + arguments)
        _, status, usage = os.wait4(pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit("trvbeam " + " ".join(arguments) + " failed")
        cpu = (usage.ru_utime + usage.ru_stime) * 1000
        least = cpu if least is None else min(least, cpu)
    return least
print("trvbeam_call_ms %.2f" % best(["DJ1ABC"]))
print("trvbeam_list_ms %.2f" % best([]))
PY
