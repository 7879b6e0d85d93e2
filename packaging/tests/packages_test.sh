#!/usr/bin/env bash
# The package list covers what the build tree uses: its link lines, the programs CMake found,
# and what the programs open and start when they run. The programs run here under strace the way
# a user runs them: the wizard draws its pages (fonts, Qt's plugins and translations, the side
# pictures), the application manager installs and removes the game, the game and its replay
# runner play.
#   packages_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

traced() { # NAME COMMAND...: runs COMMAND under strace, its output in $work/NAME.out
  local name=$1
  shift
  strace -f -qq -z -e trace=openat,execve -o "$work/$name.trace" "$@" >"$work/$name.out" 2>&1
}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_STATE_HOME=$work/home/.local/state VORNIK_DEVICE_DIR=$work/device
export APPMANAGER_NO_MESSAGE_BOX=1
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$work/shots" && chmod 700 "$XDG_RUNTIME_DIR"

failed=0
expect() { # NAME STATUS...: the run ended with one of the statuses
  local name=$1 status=$2
  shift 2
  for ok in "$@"; do [ "$status" -eq "$ok" ] && return 0; done
  echo "$name ended with status $status:"
  tail -5 "$work/$name.out"
  failed=1
}

status=0
traced wizard "$build/setup/setup_screenshots" "$build/delivery" "$work/shots" || status=$?
expect wizard "$status" 0
status=0
traced install "$build/delivery/appmanager" "$build/delivery/Vornik.ini" || status=$?
expect install "$status" 0
status=0
traced uninstall "$build/delivery/appmanager" --uninstall || status=$?
expect uninstall "$status" 0
status=0
printf 'tap 120 160\nframes 1\ntap 120 55\ntap 120 137\nkey left\nadvance 1000\nshot %s\n' \
  "$work/game.png" | traced replay "$build/vornik/vornik-replay" || status=$?
expect replay "$status" 0
# The game itself has no end of its own: a few seconds at its title are enough.
status=0
VORNIK_HEADLESS=1 traced game timeout 3 "$build/vornik/vornik" || status=$?
expect game "$status" 124
[ "$failed" -eq 0 ] || exit 1

bash "$source_dir/scripts/check-packages.sh" "$build" "$work"/*.trace
