#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, the fuzz
# harnesses for a few seconds each, then every test again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-packages.sh
jobs=$(nproc)

# The rooms include only what lies below them, and the tree keeps its layout.
scripts/check-includes.sh
scripts/check-format.sh

# Every build here takes a warning as an error.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEK_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# The fuzz harnesses, about 10 seconds each (scripts/fuzz.sh 600 runs them longer).
scripts/fuzz.sh 10

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVEK_SANITIZE=ON -DTARVEK_BENCH=OFF -DTARVEK_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
# The package tests (label system) build the package in a build of their own,
# the same whichever tree runs them: the normal run has done them.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs" --label-exclude system)
