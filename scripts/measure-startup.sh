#!/usr/bin/env bash
# Start-up time of the game against a bare SDL program that shows the same 2x window with the
# same presentation path (vornik/benchmarks/startup/bare_window.cpp). Both run alternately in one
# Xvfb; for each the script notes when its window is mapped (the X server's MapNotify, as xev on
# the root window sees it) and when its first frame is presented (its own stamp on stderr), both
# counted from the moment the script starts it. Prints the medians and the game's ratios.
# Usage: scripts/measure-startup.sh [runs]   (needs build/release: vornik and vornik_bare_window)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
game=${VORNIK_BINARY:-build/release/vornik/vornik}
bare=${VORNIK_BARE_BINARY:-build/release/vornik/vornik_bare_window}
for program in "$game" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build the release preset first" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb='' xev='' stamper=''
trap 'kill $stamper $xev $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

source scripts/lib/virtual-display.sh
# 1024 lines high: ~85 % of that gives the game its 2x scale, the bare program's size.
start_virtual_display "$work" 1280x1024x24 || exit 1
xvfb=$virtual_display_pid display=$DISPLAY

# Every top-level window mapped on the display, stamped the moment xev reports it.
mkfifo "$work/events"
DISPLAY=$display stdbuf -oL xev -root -event substructure >"$work/events" &
xev=$!
while IFS= read -r line; do
  case $line in MapNotify*) echo "$EPOCHREALTIME" >>"$work/maps" ;; esac
done <"$work/events" &
stamper=$!
sleep 0.5

# Runs one program until its first frame; prints "<mapped ms> <first frame ms>".
measure() {
  local run=$1 program=$2
  mkdir -p "$work/$run/device" "$work/$run/runtime"
  : >"$work/maps"
  local start=$EPOCHREALTIME
  DISPLAY=$display VORNIK_DEVICE_DIR="$work/$run/device" XDG_RUNTIME_DIR="$work/$run/runtime" \
    VORNIK_REPORT_FIRST_FRAME=1 "$program" 2>"$work/$run/stderr" &
  local pid=$!
  for _ in $(seq 1000); do
    grep -qs 'first frame presented' "$work/$run/stderr" && [ -s "$work/maps" ] && break
    sleep 0.01
  done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  local mapped frame after
  mapped=$(head -1 "$work/maps")
  frame=$(grep -o 'first frame presented.*at [0-9.]*' "$work/$run/stderr" | grep -o '[0-9.]*$' || true)
  # A build that only says "N ms after start" (counted by the kernel, in 10 ms steps) still counts.
  after=$(grep -o 'first frame presented [0-9]* ms' "$work/$run/stderr" | grep -o '[0-9][0-9]*' || true)
  if [ -z "$mapped" ] || { [ -z "$frame" ] && [ -z "$after" ]; }; then
    echo "no window or no first frame from $program:" >&2
    cat "$work/$run/stderr" >&2
    exit 1
  fi
  awk -v s="$start" -v m="$mapped" -v f="$frame" -v a="$after" \
    'BEGIN { printf "%.1f %.1f\n", (m - s) * 1000, f != "" ? (f - s) * 1000 : a }'
}

for run in $(seq "$runs"); do
  measure "game$run" "$game" >"$work/game.result"
  measure "bare$run" "$bare" >"$work/bare.result"
  read -r gm gf <"$work/game.result"
  read -r bm bf <"$work/bare.result"
  echo "run $run: game mapped $gm ms, first frame $gf ms; bare mapped $bm ms, first frame $bf ms"
  echo "$gm $gf $bm $bf" >>"$work/results"
done

awk -v runs="$runs" '
  function median(column,   values, n, i, j, t) {
    n = 0
    for (i = 1; i <= NR; i++) values[++n] = row[i, column]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  { for (c = 1; c <= 4; c++) row[NR, c] = $c }
  END {
    gm = median(1); gf = median(2); bm = median(3); bf = median(4)
    printf "medians of %d runs: window mapped: game %.1f ms, bare %.1f ms, ratio %.2f\n", runs, gm, bm, gm / bm
    printf "                    first frame:   game %.1f ms, bare %.1f ms, ratio %.2f\n", gf, bf, gf / bf
  }' "$work/results"
