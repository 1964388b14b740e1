#!/usr/bin/env bash
# Runs a window test program on a private Xvfb display with SDL's dummy audio driver.
# Exits 77 (CTest: skipped) only when no X server can be had.
set -u
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not available: window tests skipped"
  exit 77
fi
export SDL_AUDIODRIVER=dummy
# Mesa and the X libraries keep allocations until exit, behind frames the leak checker cannot
# unwind; the engine's own leaks are checked by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
