#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage (debhelper's
# CMake build system), in a copy of the tree under the build directory so
# that the source tree stays as it is, then checks the result with
# lintian --pedantic (no error and no warning may stand). The last line of
# output is the path of the .deb; the .changes and the build's log lie
# beside it.
# Usage: scripts/package.sh [build-directory]     (default: build-package)
# DEB_BUILD_OPTIONS is dpkg-buildpackage's: nocheck builds without running
# the tests, parallel=N (default: every core) sets the jobs.
# Install the result with `sudo apt install ./build-package/tarvek_*.deb`.
set -euo pipefail
build=$(realpath -m -- "${1:-$(dirname "$0")/../build-package}")
cd "$(dirname "$0")/.."

# The build directory is emptied first: it must be one of this script's own
# (marked so) or a new or empty one, and never the source tree or above it.
source_tree=$(pwd -P)
if [[ "$source_tree/" == "${build%/}/"* ]]; then
  echo "package.sh: $build holds the source tree; give a build directory of its own" >&2
  exit 2
fi
if [ -e "$build" ] && [ ! -e "$build/.tarvek-package-build" ] && [ -n "$(ls -A "$build" 2>/dev/null)" ]; then
  echo "package.sh: $build is not empty and not one of package.sh's build directories; nothing is removed" >&2
  exit 2
fi

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# What the build needs, from debian/control's Build-Depends, and the tools
# that make and check the package.
missing=()
for tool in dpkg-dev lintian; do dpkg -s "$tool" >/dev/null 2>&1 || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ] || ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  echo "Installing what the build needs ..."
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  "${as_root[@]}" apt-get build-dep -y -qq ./ >/dev/null
fi

# A copy of the tree as git sees it (committed or not, ignored files left
# out), in a directory of its own: dpkg-buildpackage writes beside it.
# Outside a git checkout (an unpacked source package) the tree is copied
# whole, but for the build directories.
rm -rf "$build"
source="$build/tarvek"
mkdir -p "$source"
touch "$build/.tarvek-package-build"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$source_tree" ]; then
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
  done | tar --null -T - -cf - | tar -xf - -C "$source"
else
  tar --exclude='./build*' --exclude='./obj-*' --exclude='./play' -cf - . | tar -xf - -C "$source"
fi

# Every core, unless DEB_BUILD_OPTIONS names its own parallel=N.
if [[ " ${DEB_BUILD_OPTIONS:-} " != *" parallel="* ]]; then
  export DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}"
fi
echo "Building the package in $build (DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS) ..."
if ! (cd "$source" && dpkg-buildpackage -us -uc -b) >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed; the whole log is $build/build.log" >&2
  exit 1
fi

packages=("$build"/tarvek_*.deb)
changes=("$build"/tarvek_*.changes)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ] || [ ! -f "${changes[0]}" ]; then
  echo "package.sh: dpkg-buildpackage made no single tarvek_*.deb and .changes in $build" >&2
  exit 1
fi
# The country file is copied from hamradio-files at build time; a package
# without it would fall back to the system's copy, so it is no release.
contents=$(dpkg-deb -c "${packages[0]}")
if ! grep -q ' \./usr/share/tarvek/CTY\.DAT$' <<<"$contents"; then
  echo "package.sh: the package holds no /usr/share/tarvek/CTY.DAT (is hamradio-files installed?)" >&2
  exit 1
fi
echo "Checking it with lintian --pedantic ..."
if ! lint=$(lintian --pedantic --fail-on error,warning "${changes[0]}" 2>&1); then
  echo "$lint" >&2
  echo "package.sh: lintian reports errors or warnings" >&2
  exit 1
fi
lint=$(grep -v '^running with root privileges' <<<"$lint" || true)
[ -z "$lint" ] || echo "$lint"
realpath "${packages[0]}"
