#!/usr/bin/env bash
# Builds QXPlayer and runs it on the demo game in demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target qxplayer
cd demo && exec ../build/qxplayer "$@"
