#!/usr/bin/env bash
# The setup without a display: --list-languages, --silent with its exit statuses (2 a language not
# offered, 3 the licence not accepted, 1 no application manager, 4 the manager failed, 0 installed),
# the log, and the wizard's one line when there is no display. Runs a copy of the delivery folder
# with the real application manager in a temporary home.
#   SilentSetupTest.sh DELIVERY_FOLDER
set -uo pipefail
delivery=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SETUP_REGISTRY APPMANAGER_NO_MESSAGE_BOX \
      APPMANAGER_NO_WINDOW
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data \
       XDG_STATE_HOME=$work/home/state
mkdir -p "$HOME"
# Qt warns on stderr without one, and every failure here must be one line.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp -r "$delivery" "$work/delivery"
setup=$work/delivery/setup

failures=0
check() {  # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
run() {  # runs setup with the arguments; sets status, out, err
  "$setup" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out"); err=$(cat "$work/err")
}
nothing_installed() {
  [ ! -e "$HOME/.local/bin/vornik" ] && [ ! -e "$XDG_STATE_HOME/vornik-setup/installed" ] &&
    ! ls "$XDG_DATA_HOME"/applications/*.desktop >/dev/null 2>&1
}
one_line() { [ "$(printf '%s\n' "$1" | wc -l)" -eq 1 ]; }

run --list-languages
check "--list-languages exits 0" [ "$status" -eq 0 ]
check "--list-languages lists the delivery's languages, the default marked" \
  [ "$out" = "$(printf '9 English default\n7 German\n12 French\n0 Neutral')" ]

run --silent --accept-licence --language Klingon
check "an unknown language exits 2" [ "$status" -eq 2 ]
check "an unknown language names the offered ones in one line" \
  eval 'one_line "$err" && [[ "$err" == *Klingon*English,\ German,\ French,\ Neutral* ]]'

# The wizard checks --language before it opens.
QT_QPA_PLATFORM=offscreen run --language Klingon
check "the wizard with an unknown language exits 2 before it opens" \
  eval '[ "$status" -eq 2 ] && one_line "$err" && [[ "$err" == *"offers: English, German"* ]]'

run --silent --accept-licence --language German --bogus
check "an unknown option exits 2" [ "$status" -eq 2 ]

run --silent --accept-licence --language German
check "no application manager registered exits 1" [ "$status" -eq 1 ]
check "no application manager: the German message and the cure" \
  eval '[[ "$err" == *"ActiveSync wurde"* && "$err" == *"appmanager --register"* ]]'
check "no application manager: nothing installed" nothing_installed

"$work/delivery/appmanager" --register >/dev/null || { echo "FAILED: appmanager --register"; exit 1; }

run --silent --language German --log "$work/refused.log"
check "without --accept-licence exits 3" [ "$status" -eq 3 ]
check "without --accept-licence: one line naming the German licence and the option" \
  eval 'one_line "$err" && [[ "$err" == *"$work/delivery/EULA_German.txt"*--accept-licence* ]]'
check "without --accept-licence: nothing installed" nothing_installed
check "the refusal is in the log" grep -q 'failed (exit status 3)' "$work/refused.log"

run --silent --accept-licence --language German --log "$work/setup.log"
check "--silent --accept-licence --language German exits 0" [ "$status" -eq 0 ]
[ "$status" -eq 0 ] || cat "$work/err"
check "the menu entry is under XDG_DATA_HOME" \
  test -f "$XDG_DATA_HOME/applications/org.vornik.Vornik.desktop"
check "the record is under XDG_STATE_HOME" test -f "$XDG_STATE_HOME/vornik-setup/installed"
check "the game is installed" test -x "$HOME/.local/bin/vornik"
check "the log names the language" grep -q ' language: German (7)$' "$work/setup.log"
check "the log has the manager's exit status" \
  grep -q ' the application manager ended with exit status 0$' "$work/setup.log"
check "the log's lines carry the time" \
  eval '! grep -qv "^[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]T[0-9:]*Z " "$work/setup.log"'

entry=$XDG_DATA_HOME/applications/org.vornik.Vornik.desktop
check "the uninstaller is kept under ~/.local/lib/vornik-setup" \
  test -x "$HOME/.local/lib/vornik-setup/appmanager"
check "the record lists the uninstaller" \
  grep -q " $HOME/.local/lib/vornik-setup/appmanager\$" "$XDG_STATE_HOME/vornik-setup/installed"
check "the menu entry has the Uninstall action" grep -q '^Actions=.*Uninstall;' "$entry"
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate finds nothing in the installed entry" \
    eval '[ -z "$(desktop-file-validate "$entry" 2>&1)" ]'
fi
# The action asks first; with no display to ask on it removes nothing.
action=$(sed -n '/^\[Desktop Action Uninstall\]/,/^\[/s/^Exec=//p' "$entry")
eval "$action" >/dev/null 2>"$work/err"; status=$?
check "the Uninstall action without a display exits 1 and says why" \
  eval '[ "$status" -eq 1 ] && grep -q "no display to ask on" "$work/err"'
check "the Uninstall action without a display removes nothing" test -x "$HOME/.local/bin/vornik"

run --silent --accept-licence --language 12
check "a language by its id exits 0" [ "$status" -eq 0 ]

"$work/delivery/appmanager" --register /bin/false >/dev/null
run --silent --accept-licence --log "$work/failed.log"
check "a failing application manager exits 4" [ "$status" -eq 4 ]
check "a failing application manager: its status in the log" \
  grep -q 'ended with exit status 1$' "$work/failed.log"

printf '#!/bin/sh\necho "working" >&2\necho "the disk is full" >&2\nexit 1\n' >"$work/failing-manager"
chmod +x "$work/failing-manager"
"$work/delivery/appmanager" --register "$work/failing-manager" >/dev/null
run --silent --accept-licence --log "$work/reason.log"
check "a failing manager's last words end the one line on stderr" \
  eval 'one_line "$err" && [[ "$err" == *"exit status 1: the disk is full" ]]'
check "a failing manager's words are in the log" \
  grep -q 'application manager: the disk is full$' "$work/reason.log"

run
check "the wizard without a display exits 1" [ "$status" -eq 1 ]
check "the wizard without a display says so in one line" \
  eval 'one_line "$err" && [[ "$err" == *"no display"* ]]'

# A display that is named but does not answer is no display either (Qt alone would abort).
display=9
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
DISPLAY=:$display run
check "the wizard with a display that does not answer exits 1" [ "$status" -eq 1 ]
check "the wizard with a display that does not answer says so in one line" \
  eval 'one_line "$err" && [[ "$err" == *"does not answer"* ]]'

run --help
check "--help gives the exit statuses" \
  eval '[[ "$out" == *"3  the licence was not accepted"* && "$out" == *"4  the application manager failed"* ]]'

if command -v groff >/dev/null; then
  check "setup(1) formats without a warning" \
    eval '[ -z "$(groff -ww -man -Tutf8 -z "$delivery/setup.1" 2>&1)" ]'
fi

[ "$failures" -eq 0 ] && echo PASS || { echo "$failures check(s) failed"; exit 1; }
