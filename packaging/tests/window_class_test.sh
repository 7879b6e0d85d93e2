#!/usr/bin/env bash
# The game's window as a desktop sees it, on a virtual 1280x1024 screen: its class (X11
# WM_CLASS) is the menu entry's StartupWMClass and id, so docks match the two; it carries its
# icon at every size of the icon set; and it opens at the whole scale that fits with room for a
# title bar, 3 here.
# Usage: window_class_test.sh <vornik> <desktop entry>
set -uo pipefail
game=$1 entry=$2
for tool in Xvfb xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb= pid=
trap 'kill $pid $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
failures=0
check() {
  if eval "$2"; then echo "ok: $1"; else
    echo "FAILED: $1"
    failures=$((failures + 1))
    return 1
  fi
}

# A loaded machine (the sanitizer suites run two at a time) can take many seconds to bring a
# server up, so the waits below are long; each ends as soon as its condition holds. A server that
# dies or stays silent is started again, and what it said is shown.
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
unset SDL_VIDEODRIVER WAYLAND_DISPLAY SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS
export SDL_AUDIODRIVER=dummy VORNIK_DEVICE_DIR=$work/device XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$game" >"$work/out" 2>"$work/err" &
pid=$!
window=
for _ in $(seq 1200); do
  window=$(xwininfo -root -children 2>/dev/null | awk '/"Vornik"/ { print $1; exit }')
  icon=$([ -n "$window" ] && xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -1)
  [[ $icon == *=* ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
check "the game's window is there" '[ -n "$window" ]' || { cat "$work/err"; exit 1; }
# The window gets one icon first and the whole set right after: wait for the set.
for _ in $(seq 600); do
  [ "$(xprop -len 2000000 -id "$window" _NET_WM_ICON 2>/dev/null | grep -c 'Icon (')" -ge 7 ] && break
  sleep 0.05
done

class=$(xprop -id "$window" WM_CLASS)
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
check "menu entry: StartupWMClass is its own id" '[ "$wanted" = "$(basename "$entry" .desktop)" ]'
check "WM_CLASS is the entry's StartupWMClass ($class)" \
  '[ "$class" = "WM_CLASS(STRING) = \"$wanted\", \"$wanted\"" ]'
check "the window has an icon ($icon)" '[[ $icon == "_NET_WM_ICON(CARDINAL) = "*"Icon ("* ]]'
sizes=$(xprop -len 2000000 -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)):.*/\1x\2/p' | tr '\n' ' ')
check "the icon comes at every size of the icon set ($sizes)" \
  '[ "$sizes" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256 " ]'
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
check "opens at 3x on 1280x1024 ($size)" '[ "$size" = "720x960" ]'

echo "$failures failed"
[ "$failures" -eq 0 ]
