#!/usr/bin/env bash
# The package's life on a machine: installed, installed again over itself,
# upgraded to a newer version (the same tree with a new changelog entry, as
# `dch -i` writes one, built again), removed and purged. After the removal
# and after the purge, /usr and /etc hold exactly the paths they held before
# the first installation, and dpkg knows nothing of the package.
#
# Usage: package_lifecycle_test.sh PACKAGE_DIR WORK_DIR
# PACKAGE_DIR holds the built packages and the source tree they were built
# from (scripts/package.sh lays it out so). Exit status 0 passed, 1 failed,
# 77 skipped (not root, or a tarvek package that this test did not install
# is there already).
set -euo pipefail
export LC_ALL=C.UTF-8

skip=77
# shellcheck source=system_install.sh
source "$(dirname "$0")/system_install.sh"
for tool in dpkg dpkg-deb dpkg-buildpackage flock; do
  command -v "$tool" >/dev/null || fail "$tool is needed (scripts/setup-packages.sh installs it)"
done
packages=$1
work=$2
deb=$(PackageIn "$packages")
[ -f "$packages/tarvek/debian/changelog" ] || fail "no source tree beside the package in $packages/tarvek"
TakeTheMachine "the install, upgrade and removal"

cleanup() {
  local status=$?
  RemoveIfMarked || status=1
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# --- A newer version ------------------------------------------------------------
old_version=$(dpkg-deb -f "$deb" Version)
new_version=$old_version.1
rm -rf "$work"
mkdir -p "$work"
cp -a "$packages/tarvek" "$work/tarvek"
{
  printf 'tarvek (%s) unstable; urgency=medium\n\n' "$new_version"
  printf '  * A newer version, to check the upgrade.\n\n'
  printf ' -- The TARVEK project <tarvek@project.invalid>  %s\n\n' "$(date -R)"
  cat "$packages/tarvek/debian/changelog"
} >"$work/tarvek/debian/changelog"
echo "Building version $new_version ..."
(cd "$work/tarvek" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 || fail "the newer version did not build:"$'\n'"$(tail -n 30 "$work/build.log")"
newer=$work/tarvek_${new_version}_$(dpkg-deb -f "$deb" Architecture).deb
[ -f "$newer" ] || fail "the build made no $newer"

# --- What the machine holds ------------------------------------------------------
paths() { find /usr /etc -xdev -printf '%y %p\n' 2>/dev/null | LC_ALL=C sort; }
paths >"$work/before"

installed_version() { dpkg-query -W -f='${db:Status-Status} ${Version}' tarvek 2>/dev/null || true; }
# Every file of the package is there as the package holds it, and it runs.
check_installed() {
  [ "$(installed_version)" = "installed $1" ] || fail "after $2, dpkg says: $(installed_version)"
  local changed
  changed=$(dpkg --verify tarvek 2>&1) || fail "after $2, dpkg --verify: $changed"
  [ -z "$changed" ] || fail "after $2, files differ from the package's: $changed"
  [ "$(/usr/bin/trvbeam --version)" = "trvbeam (TARVEK) 1.0" ] || fail "after $2, /usr/bin/trvbeam does not run"
  echo "After $2: version $1 installed, every file as packaged."
}
# /usr and /etc hold what they held before, and dpkg keeps nothing of the package.
check_gone() {
  paths >"$work/after"
  if ! diff "$work/before" "$work/after" >"$work/left"; then
    fail "after $1, /usr and /etc differ from before the installation:"$'\n'"$(head -n 30 "$work/left")"
  fi
  echo "After $1: /usr and /etc hold what they held before."
}

InstallMarked
dpkg_with_retry -i "$deb" >/dev/null || fail "dpkg -i $deb failed"
check_installed "$old_version" "the installation"
dpkg_with_retry -i "$deb" >/dev/null || fail "dpkg -i $deb over itself failed"
check_installed "$old_version" "the installation over itself"
dpkg_with_retry -i "$newer" >/dev/null || fail "dpkg -i $newer failed"
check_installed "$new_version" "the upgrade"
zcat /usr/share/doc/tarvek/changelog.gz | head -n 1 | grep -qF "($new_version)" ||
  fail "after the upgrade, the installed changelog does not begin with $new_version"

dpkg_with_retry -r tarvek >/dev/null || fail "dpkg -r tarvek failed"
check_gone "the removal"
dpkg_with_retry -P tarvek >/dev/null || fail "dpkg -P tarvek failed"
check_gone "the purge"
present && fail "after the purge, dpkg still knows the package: $(installed_version)"
left=$(find /var/lib/dpkg/info -name 'tarvek.*' -o -name 'tarvek:*' | head -n 5)
[ -z "$left" ] || fail "after the purge, dpkg keeps: $left"
rm -f "$marker"
echo "PASS"
