#!/usr/bin/env bash
# Builds the programs and starts trvmain in a ready working directory, play/,
# which holds the supplied QTH.DAT, WORLD.DAT, ZONES.DAT and README.DOC, the system's country file
# when it has one, and the station file once it is set up.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-packages.sh cups-client
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null

mkdir -p play
cp -u build/QTH.DAT build/WORLD.DAT build/ZONES.DAT build/README.DOC play/
# The country file for callsign look-ups; a CTY.DAT already there (a newer
# one dropped in by hand) is kept.
if [ ! -e play/CTY.DAT ] && [ -f /usr/share/hamradio-files/cty.dat ]; then
  cp /usr/share/hamradio-files/cty.dat play/CTY.DAT
fi
cd play
exec ../build/bin/trvmain
