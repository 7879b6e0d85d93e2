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
scripts=$(dirname "${BASH_SOURCE[0]}")/../../scripts
source "$scripts/lib/process-test.sh"
source "$scripts/lib/virtual-display.sh"
pid=
# The game ends while its display is still there, then the server.
at_exit 'kill $pid 2>/dev/null; wait $pid 2>/dev/null'
at_exit 'kill $virtual_display_pid 2>/dev/null; wait $virtual_display_pid 2>/dev/null'

# The window is real: on a virtual X server, without SDL's dummy video.
start_virtual_display "$work" 1280x1024x24 2>&1
require "Xvfb gives a display" '[ -n "$virtual_display_pid" ]'
private_game_environment
unset SDL_VIDEODRIVER WAYLAND_DISPLAY SDL_VIDEO_X11_WMCLASS SDL_VIDEO_WAYLAND_WMCLASS

"$game" >"$work/out" 2>"$work/err" &
pid=$!
# The window exists (unmapped) before it is shown: what is checked is the window once shown.
window= shown=
for _ in $(seq 1200); do
  window=$(xwininfo -root -children 2>/dev/null | awk '/"Vornik"/ { print $1; exit }')
  shown=$([ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -c 'Map State: IsViewable')
  [ "$shown" = 1 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
require "the game's window is there" '[ -n "$window" ]' "$work/err"
check "the game's window is shown" '[ "$shown" = 1 ]'
icon=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | head -1)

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

finish_checks
