#!/usr/bin/env bash
# Shows that the Debian package is reproducible: builds the same tree twice
# with scripts/package.sh, one build after the other, in two directories,
# the second under another time zone, locale and umask, and compares the
# .deb files byte for byte. SOURCE_DATE_EPOCH comes from debian/changelog,
# so the time of the build is in neither package. Where they differ,
# diffoscope (if installed) says how, into DIR/diffoscope.txt.
# Usage: scripts/reproducible.sh [DIR]     (default: build-reproducible)
# The first build's packages stay in DIR/first; the tests install them.
# DEB_BUILD_OPTIONS is passed on (nocheck is added: the tests are the same
# in both builds and the test command runs them itself).
set -euo pipefail
out=$(realpath -m -- "${1:-$(dirname "$0")/../build-reproducible}")
cd "$(dirname "$0")/.."

export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"
mkdir -p "$out"
rm -rf "$out/first" "$out/second-build-elsewhere" "$out/diffoscope.txt"

echo "First build, $(date -u '+%H:%M:%S') UTC, in $out/first ..."
scripts/package.sh "$out/first" >"$out/first.log" 2>&1 || {
  cat "$out/first.log" >&2
  exit 1
}
echo "Second build, $(date -u '+%H:%M:%S') UTC, in $out/second-build-elsewhere ..."
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C scripts/package.sh "$out/second-build-elsewhere") \
  >"$out/second.log" 2>&1 || {
  cat "$out/second.log" >&2
  exit 1
}

status=0
for first in "$out"/first/*.deb; do
  name=$(basename "$first")
  second=$out/second-build-elsewhere/$name
  if [ ! -f "$second" ]; then
    echo "reproducible.sh: the second build made no $name" >&2
    status=1
  elif cmp -s "$first" "$second"; then
    echo "$name: byte-identical ($(sha256sum <"$first" | cut -c1-16)...)"
  else
    echo "reproducible.sh: $name differs between the two builds" >&2
    if command -v diffoscope >/dev/null; then
      diffoscope --text "$out/diffoscope.txt" "$first" "$second" >/dev/null 2>&1 || true
      head -n 60 "$out/diffoscope.txt" >&2
      echo "reproducible.sh: the whole comparison is $out/diffoscope.txt" >&2
    fi
    status=1
  fi
done
exit "$status"
