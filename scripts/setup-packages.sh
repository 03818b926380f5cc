#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, where they are missing.
# Usage: scripts/setup-packages.sh [extra-package ...]
set -euo pipefail

# cups, cups-client, printer-driver-cups-pdf, ghostscript and poppler-utils: the printing tests start a
# scheduler of their own with a PDF queue and count the printed pages.
packages=(build-essential cmake libgtest-dev libbenchmark-dev libasound2-dev tmux hamradio-files
          cups cups-client printer-driver-cups-pdf ghostscript poppler-utils "$@")
# The printed map: cairo and libpaper to build trvmap, its labels' font.
packages+=(libcairo2-dev libpaper-dev fonts-dejavu-core)
# faketime: the tests set the clock the map is drawn for.
packages+=(faketime)
# The antenna rotator: hamlib, found through pkg-config, and its rotctld and rotctl for the tests.
packages+=(pkg-config libhamlib-dev libhamlib-utils)
# The Debian package and its manual pages: making them (scripts/package.sh), checking them
# (lintian, autopkgtest against the installed package) and their tests.
packages+=(dpkg-dev debhelper lintian autopkgtest man-db groff-base)
# The local time at a place: Debian's date/tz library over the system's tz database.
packages+=(libhowardhinnant-date-dev tzdata)
# The tree's layout, checked by the test command.
packages+=(clang-format)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages are missing and there is no way to install them as root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
