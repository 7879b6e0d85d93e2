#!/usr/bin/env bash
# The real wizard from a copy of the delivery folder, driven by synthetic input under Xvfb with the
# real application manager: Next, accept, Next, Finish; then the game must be installed in a
# temporary home, the manager's last window closed with Enter. Then the installed menu entry's
# Uninstall action, answered Yes, with one file changed since. Also: without a registered manager
# the wizard's box is followed by the cure on stderr, and a start-up failure ends with status 1
# once its box is dismissed.
# Exits 77 (skipped) when Xvfb cannot start.
#   SmokeTest.sh DELIVERY_FOLDER
set -euo pipefail
delivery=$1
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi
if ! command -v xdotool >/dev/null; then
  echo "FAIL: xdotool is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi

exec 3>"$work/display"
# -noreset: by default the server resets when its last client leaves, and a program that connects
# during the reset (the second wizard below) finds no display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "SKIP: Xvfb could not start"; cat "$work/xvfb.log"; exit 77
  fi
  sleep 0.1
done
[ -s "$work/display" ] || { echo "SKIP: Xvfb gave no display"; exit 77; }
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb
unset SETUP_REGISTRY APPMANAGER_NO_MESSAGE_BOX
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
# Off the user's session bus: a bus address where nothing listens.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
unset DBUS_SYSTEM_BUS_ADDRESS AT_SPI_BUS_ADDRESS
mkdir -p "$HOME"
cp -r "$delivery" "$work/delivery"

fail() { echo "FAIL: $*"; exit 1; }

# Waits (up to 60 s) for a mapped window whose title matches, prints its id.
window_named() {
  for _ in $(seq 600); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; then
      echo "$id"; return 0
    fi
    sleep 0.1
  done
  return 1
}

# X delivers the clicks in order and the wizard handles each one (the page change included) before
# it reads the next, so no pause is needed between them.
click() {  # window x y (inside the window)
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Waits up to $2 tenths of a second for process $1 to end.
wait_for_exit() {
  for _ in $(seq "$2"); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

"$work/delivery/appmanager" --register || fail "appmanager --register"

"$work/delivery/setup" >"$work/setup.log" 2>&1 &
setup_pid=$!
wizard=$(window_named '^Setup Wizard - Vornik$') || { cat "$work/setup.log"; fail "no wizard window within 60 s"; }
# Places inside the 575x406 window: Next and Finish at x 212+194, Back 212+111, y 350+15+8;
# the accept choice at (185+5+8, 49+5+291-58+9).
click "$wizard" 443 385                 # Next
click "$wizard" 205 296                 # I accept
click "$wizard" 443 385                 # Next
click "$wizard" 443 385                 # Finish
# The manager's last window stays until it is closed; Enter presses its Close button.
manager=$(window_named '^Application Manager$') || { cat "$work/setup.log"; fail "no application manager window within 60 s"; }
for _ in $(seq 600); do [ -x "$HOME/.local/bin/vornik" ] && break; sleep 0.1; done
kill -0 "$setup_pid" 2>/dev/null || fail "setup ended before the manager's window was closed"
xdotool windowfocus --sync "$manager"
xdotool key Return
if ! wait_for_exit "$setup_pid" 1200; then
  kill "$setup_pid"; cat "$work/setup.log"; fail "setup still running 120 s after Finish"
fi
status=0; wait "$setup_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/setup.log"; fail "setup ended with $status"; }

[ -x "$HOME/.local/bin/vornik" ] || fail "the game was not installed"
# The menu entry's file name is the application manager's business; its Exec line is checked.
ls "$XDG_DATA_HOME"/applications/*.desktop >/dev/null 2>&1 || fail "no desktop entry"
grep -qs "^Exec=.*$HOME/.local/bin/vornik" "$XDG_DATA_HOME"/applications/*.desktop ||
  fail "no desktop entry starts the game"
ls "$XDG_DATA_HOME"/icons/hicolor/*/apps/*.png >/dev/null 2>&1 || fail "no icons"

# The installed menu entry's Uninstall action: it asks once (Alt+Y answers Yes), removes what was
# installed, keeps a file changed since (named on stderr and in the box that follows).
entry=$(ls "$XDG_DATA_HOME"/applications/*.desktop | head -1)
action=$(sed -n '/^\[Desktop Action Uninstall\]/,/^\[/s/^Exec=//p' "$entry")
[ -n "$action" ] || fail "the installed entry has no Uninstall action"
changed_icon=$(ls "$XDG_DATA_HOME"/icons/hicolor/32x32/apps/*.png)
echo "changed" >>"$changed_icon"
eval "$action" >"$work/uninstall.log" 2>&1 &
uninstall_pid=$!
question=$(window_named '^Uninstall Vornik$') || { cat "$work/uninstall.log"; fail "no question within 60 s"; }
xdotool windowfocus --sync "$question"
xdotool key alt+y
for _ in $(seq 600); do [ ! -e "$HOME/.local/bin/vornik" ] && break; sleep 0.1; done
# The box that tells the outcome has the question's title: it is the one that is not the question.
outcome=
for _ in $(seq 600); do
  outcome=$(xdotool search --onlyvisible --name '^Uninstall Vornik$' 2>/dev/null | grep -vx "$question" | head -1) &&
    [ -n "$outcome" ] && break
  sleep 0.1
done
[ -n "$outcome" ] || { cat "$work/uninstall.log"; fail "no outcome box within 60 s"; }
xdotool windowfocus --sync "$outcome"
xdotool key Return
wait_for_exit "$uninstall_pid" 600 || { kill "$uninstall_pid"; fail "the uninstaller did not end"; }
status=0; wait "$uninstall_pid" || status=$?
[ "$status" -eq 1 ] || { cat "$work/uninstall.log"; fail "uninstall with a changed file ended with $status, not 1"; }
grep -qF "$changed_icon" "$work/uninstall.log" || { cat "$work/uninstall.log"; fail "the changed icon is not named"; }
[ -f "$changed_icon" ] || fail "the changed icon was removed"
[ ! -e "$HOME/.local/bin/vornik" ] && [ ! -e "$entry" ] && [ ! -e "$HOME/.local/lib/vornik-setup" ] ||
  fail "the Uninstall action left installed files"

# Dismisses the start-up failure's box of the setup $1 with Enter; fails unless it ends with 1.
dismiss_startup_failure() {
  local pid=$1 log=$2 title=$3
  box=$(window_named "$title") || { cat "$log"; fail "no error box within 60 s"; }
  # No window manager runs: give the box the keyboard focus, then press Enter.
  xdotool windowfocus --sync "$box"
  xdotool key Return
  if ! wait_for_exit "$pid" 600; then
    kill "$pid"; fail "setup still running 60 s after its error box was dismissed"
  fi
  status=0; wait "$pid" || status=$?
  [ "$status" -eq 1 ] || { cat "$log"; fail "a failed start-up ended with $status, not 1"; }
}

# No manager registered: the box, then the cure on stderr.
"$work/delivery/appmanager" --unregister >/dev/null || fail "appmanager --unregister"
"$work/delivery/setup" >"$work/setup-nomanager.log" 2>&1 &
dismiss_startup_failure $! "$work/setup-nomanager.log" '^Setup Wizard - Vornik$'
grep -q "$work/delivery/appmanager --register" "$work/setup-nomanager.log" ||
  { cat "$work/setup-nomanager.log"; fail "no cure on stderr without a manager"; }

# A start-up failure: its box is dismissed with Enter and setup ends with status 1.
rm "$work/delivery/OV.INI"
"$work/delivery/setup" >"$work/setup-fail.log" 2>&1 &
dismiss_startup_failure $! "$work/setup-fail.log" '^Setup Wizard$'
echo "PASS"
