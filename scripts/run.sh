#!/usr/bin/env bash
# Builds the programs and starts trvmain in a ready working directory, play/,
# which holds the supplied QTH.DAT (and the station file once it is set up).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-packages.sh cups-client
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null

mkdir -p play
cp -u build/QTH.DAT play/QTH.DAT
[ -f build/README.DOC ] && cp -u build/README.DOC play/README.DOC
# The country file for callsign look-ups; a CTY.DAT already there (a newer
# one dropped in by hand) is kept.
if [ ! -e play/CTY.DAT ] && [ -f /usr/share/hamradio-files/cty.dat ]; then
  cp /usr/share/hamradio-files/cty.dat play/CTY.DAT
fi
cd play
if [ ! -x ../build/bin/trvmain ]; then
  echo "Built; trvmain itself is not part of the build yet."
  exit 0
fi
exec ../build/bin/trvmain
