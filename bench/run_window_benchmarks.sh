#!/usr/bin/env bash
# The window benchmarks of the player beside the bare SDL2 + GL program (bench/gl/bare_quads.cpp),
# each pair side by side in this one run, on an Xvfb of its own (1920 x 1080, so both windows are
# 1152 x 648):
#   frame     one whole frame of the demo world (bench_demo_frame) against the bare program
#             drawing the same quads (the ones the player drew, replayed); goal ratio <= 1.5,
#             and the world's update part <= 16.7 / 4 ms (also shown: the same bare frame drawn
#             in the player's own window and process, in turn with the player's frames)
#   start-up  exec of qxplayer in demo/ to the loading screen's first draw against the bare
#             program's exec to its first frame (as many generated quads); goal ratio <= 1.5
#             and <= 150 ms
#   memory    peak resident set of a demo session against the bare program's (GNU time -v);
#             goal <= bare + 40 MB
# Usage: bench/run_window_benchmarks.sh [BUILD_DIR] (default build/). Not part of the test suite.
# QX_BENCH_DISPLAY picks the first display number tried (default 116).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
for tool in Xvfb xdpyinfo /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (see .ci/packages)" >&2; exit 1; }
done
for program in qxplayer bench/bench_demo_frame bench/bench_bare_quads bench/bench_window_startup; do
  [ -x "$build/$program" ] || { echo "missing $build/$program: build with QX_BENCH=ON" >&2; exit 1; }
done

tmp=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

display=${QX_BENCH_DISPLAY:-116}
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $DISPLAY" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tmp/store"
mkdir -p "$XDG_DATA_HOME"

ours="$build/bench/bench_demo_frame"
bare="$build/bench/bench_bare_quads"
quads="$tmp/quads.bin"
field() { sed -n "s/.*[[:space:]]$1=\([^[:space:]]*\).*/\1/p" <<<"$2" | head -n 1; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "met" : "MISSED" }'; }

echo "== frame of the demo world (medians of 300 frames, 5 runs of each, taken in turn)"
: >"$tmp/ours_frame" && : >"$tmp/ours_update" && : >"$tmp/bare_frame" && : >"$tmp/same_frame"
: >"$tmp/pair_ratio" && : >"$tmp/same_ratio"
for run in 1 2 3 4 5; do
  line=$("$ours" --frames 300 --dump "$quads" 2>"$tmp/ours.log") || { cat "$tmp/ours.log" >&2; exit 1; }
  echo "  $line"
  field frame_ms "$line" >>"$tmp/ours_frame"
  field update_ms "$line" >>"$tmp/ours_update"
  field same_window_bare_ms "$line" >>"$tmp/same_frame"
  [ "$run" = 1 ] && oursline=$line
  line=$("$bare" --replay "$quads" --frames 300 2>"$tmp/bare.log") || { cat "$tmp/bare.log" >&2; exit 1; }
  echo "  $line"
  field frame_ms "$line" >>"$tmp/bare_frame"
  # Each pair ran back to back: its ratio is less at the mercy of the machine's load.
  awk -v a="$(tail -n 1 "$tmp/ours_frame")" -v b="$(field frame_ms "$line")" 'BEGIN { print a / b }' >>"$tmp/pair_ratio"
  awk -v a="$(tail -n 1 "$tmp/ours_frame")" -v b="$(tail -n 1 "$tmp/same_frame")" 'BEGIN { print a / b }' >>"$tmp/same_ratio"
done
of=$(median <"$tmp/ours_frame"); ou=$(median <"$tmp/ours_update"); bf=$(median <"$tmp/bare_frame")
sf=$(median <"$tmp/same_frame")
fr=$(median <"$tmp/pair_ratio" | awk '{ printf "%.2f", $1 }')
sr=$(median <"$tmp/same_ratio" | awk '{ printf "%.2f", $1 }')
printf '  quads per frame %s (draw calls %s, other draws %s)\n' "$(field quads "$oursline")" \
  "$(field draw_calls "$oursline")" "$(field other_draws "$oursline")"
printf '  frame: ours %.3f ms, bare %.3f ms, ratio (median of the runs'"'"' ratios) %s (goal <= 1.5: %s)\n' "$of" "$bf" "$fr" "$(verdict "$fr" 1.5)"
printf '  (the same quads drawn bare in the player'"'"'s own window, in turn with its frames: %.3f ms, ratio %s)\n' \
  "$sf" "$sr"
printf '  update part: %.3f ms (goal <= 4.175 ms: %s)\n' "$ou" "$(verdict "$ou" 4.175)"

echo "== start-up: exec to the first drawn frame (medians of 10 starts of each, taken in turn)"
line=$("$build/bench/bench_window_startup" "$build/qxplayer" "$root/demo" "$bare" "$(field quads "$oursline")" 10)
echo "  $line"
so=$(field ours_ms "$line"); sr=$(field ratio "$line")
printf '  ratio %s (goal <= 1.5: %s), ours %s ms (goal <= 150 ms: %s)\n' "$sr" "$(verdict "$sr" 1.5)" "$so" \
  "$(verdict "$so" 150)"

echo "== peak memory: a demo session (loading, menu, 1200 frames of play) against the bare program's 1200 frames"
peak() { sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$1"; }
/usr/bin/time -v -o "$tmp/ours.time" "$ours" --session 1200 >"$tmp/ours.out" 2>"$tmp/ours.log" ||
  { cat "$tmp/ours.log" "$tmp/ours.time" >&2; exit 1; }
/usr/bin/time -v -o "$tmp/bare.time" "$bare" --replay "$quads" --warmup 0 --frames 1200 >/dev/null 2>"$tmp/bare.log" ||
  { cat "$tmp/bare.log" "$tmp/bare.time" >&2; exit 1; }
mo=$(peak "$tmp/ours.time"); mb=$(peak "$tmp/bare.time")
md=$(awk -v a="$mo" -v b="$mb" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
printf '  ours %.1f MB, bare %.1f MB, ours - bare %s MB (goal <= 40 MB: %s)\n' "$(awk -v a="$mo" 'BEGIN { print a / 1024 }')" \
  "$(awk -v a="$mb" 'BEGIN { print a / 1024 }')" "$md" "$(verdict "$md" 40)"
session=$(cat "$tmp/ours.out")
echo "== update part of each frame during that session (the move-right action held)"
printf '  update part while playing: median %s ms, 99th percentile %s ms (goal <= 4.175 ms: %s)\n' \
  "$(field update_ms "$session")" "$(field update_p99_ms "$session")" "$(verdict "$(field update_p99_ms "$session")" 4.175)"
