#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need (only the missing ones).
set -euo pipefail
pkgs=(cmake ninja-build g++ clang pkg-config zlib1g-dev libpng-dev libfreetype-dev libx11-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev fonts-liberation fonts-dejavu-core
      xvfb xauth liblnk-utils python3 python3-pefile)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
