#!/usr/bin/env bash
# The test suite: a normal build and a sanitizer build (ASan + UBSan), each run under ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQUENDEL_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)" --timeout 600)
