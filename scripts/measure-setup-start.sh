#!/usr/bin/env bash
# Time from process start to the first mapped window: the setup wizard (from the delivery folder,
# with an application manager registered in a store of its own) against a minimal Qt Widgets
# program that shows one empty 575x406 window. Both run alternately in one Xvfb; prints the
# medians and their ratio.
# Usage: scripts/measure-setup-start.sh [runs]   (needs build/release with the benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
build=build/release
timer=$build/setup/benchmarks/setup_map_timer
minimal=$build/setup/benchmarks/setup_minimal_window
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

cp -r "$build/delivery" "$work/delivery"
export SETUP_REGISTRY=$work/registry XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$work/delivery/appmanager" --register >/dev/null

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb

# One unmeasured run of each warms the file cache.
"$timer" "$work/delivery/setup" >/dev/null
"$timer" "$minimal" >/dev/null
for _ in $(seq "$runs"); do
  "$timer" "$work/delivery/setup" >>"$work/setup.ms"
  "$timer" "$minimal" >>"$work/minimal.ms"
done

median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }
setup_ms=$(median "$work/setup.ms")
minimal_ms=$(median "$work/minimal.ms")
echo "setup wizard:   median $setup_ms ms to its window ($runs runs: $(sort -n "$work/setup.ms" | tr '\n' ' '))"
echo "minimal window: median $minimal_ms ms to its window ($runs runs: $(sort -n "$work/minimal.ms" | tr '\n' ' '))"
awk -v s="$setup_ms" -v m="$minimal_ms" 'BEGIN {printf "ratio: %.2f\n", s / m}'
