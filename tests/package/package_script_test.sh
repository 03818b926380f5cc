#!/usr/bin/env bash
# scripts/package.sh empties its build directory first: it refuses the
# source tree, a directory above it and a directory of someone else's that
# holds files, and leaves each as it was.
# Usage: package_script_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
scratch=$(mktemp -d /tmp/tarvek-package-script-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/notes"
echo "kept" >"$scratch/notes/mine.txt"

fail() {
  echo "FAIL: $*"
  exit 1
}
for target in "$source_dir" "$(dirname "$source_dir")" / "$scratch/notes"; do
  status=0
  said=$(cd "$scratch" && "$source_dir/scripts/package.sh" "$target" 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "package.sh $target ended with $status: $said"
  [[ $said == "package.sh: $target "* ]] || fail "package.sh $target says: $said"
done
[ "$(cat "$scratch/notes/mine.txt")" = kept ] || fail "package.sh changed a directory it refused"
[ -f "$source_dir/debian/changelog" ] || fail "package.sh changed the source tree"
echo "PASS"
