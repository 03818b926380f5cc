# Sourced by the tests that install the package into this machine: one of
# them at a time (a lock across build trees and CTest runs), never over a
# tarvek package that none of them installed, and the package removed
# again however the test ends. The sourcing script sets `skip` (its skip
# status) and calls TakeTheMachine NAME first and InstallMarked before its
# first dpkg -i; its cleanup calls RemoveIfMarked.

# Names a test's installation, so that a run killed before it could clean up
# (a CTest time-out) is cleaned up by the next run.
marker=/var/tmp/tarvek-package-test.installed

fail() {
  echo "FAIL: $*"
  exit 1
}

# Whether dpkg knows the package in any state but "not installed" (a killed
# dpkg -i may leave it half installed).
present() {
  local state
  state=$(dpkg-query -W -f='${db:Status-Status}' tarvek 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != not-installed ]
}

# dpkg waits for no lock of its own: another installation on the machine is waited for.
dpkg_with_retry() {
  local output
  for _ in $(seq 60); do
    if output=$(dpkg "$@" 2>&1); then
      [ -z "$output" ] || echo "$output"
      return 0
    fi
    if ! grep -q "lock" <<<"$output"; then
      echo "$output"
      return 1
    fi
    sleep 2
  done
  echo "$output"
  return 1
}

# Root, the lock, and a machine without a tarvek package of its own; a
# package left by an earlier run of these tests is removed first.
TakeTheMachine() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package with dpkg needs root; run the tests as root to include $1"
    exit "$skip"
  fi
  exec 9>/run/lock/tarvek-package-test.lock
  flock -w 900 9 || fail "another run of the package tests holds /run/lock/tarvek-package-test.lock"
  if present; then
    if [ -e "$marker" ]; then
      echo "A tarvek package left by an earlier run of the package tests is purged first."
      dpkg_with_retry -P tarvek >/dev/null || fail "the earlier run's package could not be removed"
      rm -f "$marker"
    else
      echo "SKIP: a tarvek package is installed on this machine already; $1 neither replaces nor removes it"
      exit "$skip"
    fi
  fi
}

InstallMarked() { touch "$marker"; }

# Purges the package if a test of these installed it; fails the test if it cannot.
RemoveIfMarked() {
  [ -e "$marker" ] || return 0
  if dpkg_with_retry -P tarvek >/dev/null && ! present; then
    echo "The package is removed again."
    rm -f "$marker"
  else
    echo "FAIL: the package could not be removed (dpkg -P tarvek)"
    return 1
  fi
}

# The first tarvek_*.deb in a directory of built packages.
PackageIn() {
  local deb
  for deb in "$1"/tarvek_*.deb; do
    [ -f "$deb" ] && echo "$deb" && return 0
  done
  fail "no tarvek_*.deb in $1 (the test Package.BuildsTwiceByteForByte makes it)"
}
