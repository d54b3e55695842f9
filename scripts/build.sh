#!/usr/bin/env bash
# Configures and builds one build directory: scripts/build.sh [DIR] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}; shift || true
gen=(); command -v ninja >/dev/null && gen=(-G Ninja)
[[ -f $dir/CMakeCache.txt ]] || cmake -S . -B "$dir" "${gen[@]}" "$@"
cmake --build "$dir" -j "$(nproc)"
