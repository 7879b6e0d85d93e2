#!/usr/bin/env bash
# Runs `vornik --demo` in a real X window (Xvfb, 2x scale) several times and prints, per run and
# as medians: the CPU it used (user+sys over wall time, as a share of one core), its resident
# memory at the end (VmRSS) and the time from start to the first presented frame.
# Usage: scripts/measure-demo.sh [seconds] [runs]   (needs build/release; VORNIK_ARGS="" measures
# the game without --demo, sitting at its menu, for comparison)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
runs=${2:-3}
game=${VORNIK_BINARY:-build/release/vornik/vornik}
read -r -a args <<<"${VORNIK_ARGS---demo}"
work=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

source scripts/lib/virtual-display.sh
# 1024 lines high: ~85 % of that gives the 2x scale.
start_virtual_display "$work" 1280x1024x24 || exit 1
xvfb=$virtual_display_pid display=$DISPLAY

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ticks=$(getconf CLK_TCK)
for run in $(seq "$runs"); do
  mkdir -p "$work/$run/device" "$work/$run/runtime"
  DISPLAY=$display VORNIK_DEVICE_DIR="$work/$run/device" XDG_RUNTIME_DIR="$work/$run/runtime" \
    VORNIK_REPORT_FIRST_FRAME=1 "$game" "${args[@]}" 2>"$work/$run/stderr" &
  pid=$!
  sleep "$seconds"
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early:"; cat "$work/$run/stderr"; exit 1; }
  read -r -a stat < <(sed 's/.*) //' "/proc/$pid/stat")
  # After the command name: utime is field 12, stime field 13 (0-based from the state field).
  cpu=$(( ${stat[11]} + ${stat[12]} ))
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  first=$(grep -o '[0-9]* ms' "$work/$run/stderr" | head -1 | cut -d' ' -f1)
  share=$(awk -v c="$cpu" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * c / t / s }')
  mb=$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "run $run: CPU $share % of one core over $seconds s; resident $mb MB; first frame after ${first:-?} ms"
  echo "$share" >>"$work/cpu"
  echo "$mb" >>"$work/rss"
  echo "${first:-0}" >>"$work/first"
done
echo "median of $runs: CPU $(median <"$work/cpu") %; resident $(median <"$work/rss") MB;" \
  "first frame after $(median <"$work/first") ms"
