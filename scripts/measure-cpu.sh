#!/usr/bin/env bash
# Runs the built game for a while in a real X window (Xvfb, 2x scale) and prints the CPU it used
# (user+sys divided by wall time, as a share of one core) and the time to its first frame.
# Usage: scripts/measure-cpu.sh [seconds] [runs]   (needs build/release; SDL_RENDER_DRIVER may
# be set to compare presentation paths)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
runs=${2:-3}
game=${VORNIK_BINARY:-build/release/vornik/vornik}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((100 + RANDOM % 400))
# 1024 lines high: ~85 % of that gives the 2x scale.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

ticks=$(getconf CLK_TCK)
for run in $(seq "$runs"); do
  mkdir -p "$work/$run/device" "$work/$run/runtime"
  DISPLAY=$display VORNIK_DEVICE_DIR="$work/$run/device" XDG_RUNTIME_DIR="$work/$run/runtime" \
    VORNIK_REPORT_FIRST_FRAME=1 "$game" 2>"$work/$run/stderr" &
  pid=$!
  sleep "$seconds"
  kill -0 "$pid" 2>/dev/null || { echo "the game ended early:"; cat "$work/$run/stderr"; exit 1; }
  read -r -a stat < <(sed 's/.*) //' "/proc/$pid/stat")
  # After the command name: utime is field 12, stime field 13 (0-based from the state field).
  cpu=$(( ${stat[11]} + ${stat[12]} ))
  kill -TERM "$pid"
  wait "$pid" || true
  first=$(grep -o '[0-9]* ms' "$work/$run/stderr" | head -1)
  awk -v c="$cpu" -v t="$ticks" -v s="$seconds" -v f="$first" \
    'BEGIN { printf "run %d: CPU %.2f %% of one core over %d s; first frame after %s\n", '"$run"', 100 * c / t / s, s, f }'
done
