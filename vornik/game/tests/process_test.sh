#!/usr/bin/env bash
# The game as a process: without a display it fails with its message on stderr and still writes
# its settings; headless it runs until SIGTERM; a second start exits at once with 0.
set -euo pipefail
game=$1
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/process-test.sh"
first=
at_exit 'kill $first 2>/dev/null'
private_game_environment

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" 2>"$work/stderr" || status=$?
check "no display: exit status of 0x80004005" '[ "$status" -eq 5 ]'
check "no display: the error text on stderr" 'grep -q "^Error: Could not create main window.$" "$work/stderr"'
check "no display: followed by the desktop's reason" 'grep -q "desktop said: .*not available" "$work/stderr"'
check "settings written once, all nine values" \
  '[ "$(grep -c "^\[" "$VORNIK_DEVICE_DIR/registry.reg")" -eq 1 ] && [ "$(grep -c "^\"" "$VORNIK_DEVICE_DIR/registry.reg")" -eq 9 ]'

rm -f "$VORNIK_DEVICE_DIR/registry.reg"
VORNIK_HEADLESS=1 "$game" 2>"$work/first.stderr" &
first=$!
for _ in $(seq 600); do [ -s "$XDG_RUNTIME_DIR/Vornik_WndCls.lock" ] && break; sleep 0.05; done
status=0
VORNIK_HEADLESS=1 timeout 10 "$game" || status=$?
check "second start exits with 0" '[ "$status" -eq 0 ]'
check "the first instance keeps running" 'kill -0 "$first"'
kill -TERM "$first"
status=0
wait "$first" || status=$?
check "SIGTERM ends the game normally" '[ "$status" -eq 0 ]'
check "settings written at exit" '[ "$(grep -c "^\"" "$VORNIK_DEVICE_DIR/registry.reg")" -eq 9 ]'

finish_checks
