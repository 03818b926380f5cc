#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, where they are missing.
# Usage: scripts/setup-packages.sh [extra-package ...]
set -euo pipefail

packages=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev libasound2-dev tmux hamradio-files
  libhamlib-dev libhamlib-utils "$@")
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
