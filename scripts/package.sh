#!/usr/bin/env bash
# Builds the programs for release and makes the Debian package with CPack.
# Usage: scripts/package.sh [build-directory]     (default: build-package)
# Install the result with `sudo apt install ./tarvek_*.deb` (or `sudo dpkg -i`).
# The last line of output is the path of the .deb. TARVEK_PACKAGE_MAINTAINER
# sets the package's Maintainer field ("Name <address>").
set -euo pipefail
build=$(realpath -m -- "${1:-$(dirname "$0")/../build-package}")
cd "$(dirname "$0")/.."

# dpkg-dev: dpkg-shlibdeps finds the package's dependencies, dpkg-buildflags
# gives Debian's hardening flags.
scripts/setup-packages.sh dpkg-dev
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Debian's optimisation and hardening flags replace CMake's release flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
maintainer=()
if [ -n "${TARVEK_PACKAGE_MAINTAINER:-}" ]; then
  maintainer=("-DTARVEK_PACKAGE_MAINTAINER=$TARVEK_PACKAGE_MAINTAINER")
fi
echo "Building the programs in $build ..."
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVEK_TESTS=OFF -DTARVEK_BENCH=OFF -DTARVEK_FUZZ=OFF \
  -DTARVEK_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_STRIP="$PWD/packaging/strip-for-debian.sh" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "${maintainer[@]}" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

echo "Making the package ..."
rm -f "$build"/tarvek_*.deb
(cd "$build" && cpack -G DEB) >/dev/null
packages=("$build"/tarvek_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "package.sh: CPack made no single tarvek_*.deb in $build" >&2
  exit 1
fi
# The country file is copied from hamradio-files at build time; a package
# without it would fall back to the system's copy, so it is no release.
contents=$(dpkg-deb -c "${packages[0]}")
if ! grep -q ' \./usr/share/tarvek/CTY\.DAT$' <<<"$contents"; then
  echo "package.sh: the package holds no /usr/share/tarvek/CTY.DAT (is hamradio-files installed?)" >&2
  exit 1
fi
realpath "${packages[0]}"
