#!/usr/bin/env bash
# Runs the record tests' DesktopKeysSession cases in a real window on a virtual X server, where
# xdotool types the keys. Skipped (77) where Xvfb or xdotool is missing.
# Usage: desktop_keys_test.sh <vornik_record_tests>
set -uo pipefail
tests=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
# A loaded machine can take many seconds to bring a server up; the wait ends once it is there.
for attempt in 1 2 3; do
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 600); do
    [ -s "$work/display" ] && break 2
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  kill "$xvfb" 2>/dev/null
  echo "Xvfb gave no display (attempt $attempt):"
  cat "$work/xvfb.log"
done
[ -s "$work/display" ] || { echo "FAILED: Xvfb gave no display"; exit 1; }
export DISPLAY=:$(cat "$work/display")
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy VORNIK_X_SESSION_TEST=1
"$tests" --gtest_filter='DesktopKeysSession.*'
