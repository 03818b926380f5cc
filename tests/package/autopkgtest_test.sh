#!/usr/bin/env bash
# The package's own tests (debian/tests), run by autopkgtest against the
# installed package with the null virtualisation server: on this machine,
# as root. autopkgtest installs the package; it is removed again however
# the test ends.
#
# Usage: autopkgtest_test.sh PACKAGE_DIR
# PACKAGE_DIR holds the built package and the source tree it was built from.
# Exit status 0 passed, 1 failed, 77 skipped (not root, or a tarvek package
# that this test did not install is there already).
set -euo pipefail
export LC_ALL=C.UTF-8

skip=77
# shellcheck source=system_install.sh
source "$(dirname "$0")/system_install.sh"
command -v autopkgtest >/dev/null || fail "autopkgtest is needed (scripts/setup-packages.sh installs it)"
packages=$1
deb=$(PackageIn "$packages")
[ -f "$packages/tarvek/debian/tests/control" ] || fail "no debian/tests/control in $packages/tarvek"
TakeTheMachine "autopkgtest"

log=$(mktemp /tmp/tarvek-autopkgtest-XXXXXX.log)
cleanup() {
  local status=$?
  RemoveIfMarked || status=1
  rm -f "$log"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

InstallMarked
status=0
autopkgtest "$deb" "$packages/tarvek" -- null >"$log" 2>&1 || status=$?
# The summary: one line for each test, PASS or FAIL.
summary=$(sed -n '/@@@@ summary/,$p' "$log" | grep -E '^[a-z0-9-]+ +(PASS|FAIL|SKIP|FLAKY)' || true)
echo "$summary"
if [ "$status" -ne 0 ] || [ -z "$summary" ] || grep -qv ' PASS' <<<"$summary"; then
  grep -v '^\(Get\|Hit\|Ign\):' "$log" | tail -n 60
  fail "autopkgtest ended with status $status"
fi
echo "PASS"
