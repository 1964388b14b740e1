#!/usr/bin/env bash
# Builds everything and runs the whole test suite (unit tests and the window tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_ASSERTIONS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
