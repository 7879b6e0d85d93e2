#!/usr/bin/env bash
# The settings as a user meets them across processes: a saved game is on disk before the program
# ends (it survives kill -9), and settings that cannot be written make the exit status 1 with one
# line naming the file and the reason.
# Usage: settings_process_test.sh <vornik> <vornik-replay>
set -uo pipefail
game=$1 runner=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/process-test.sh"
runnerPid=
at_exit '[ -n "$runnerPid" ] && kill -9 "$runnerPid" 2>/dev/null'
private_game_environment
registry=$VORNIK_DEVICE_DIR/registry.reg
# The file holds a saved game: "ikSG" is there and is not the stored "nothing saved", 800.
savedOnDisk() { grep -q '^"ikSG"=' "$registry" 2>/dev/null && ! grep -q '^"ikSG"=dword:00000320$' "$registry"; }

# A game saved, then the runner killed before it can end: the save is already on disk.
mkfifo "$work/input"
"$runner" <"$work/input" >"$work/out" 2>"$work/err" &
runnerPid=$!
exec 3>"$work/input"
printf 'autoplay 1\nkey menu\ntap 120 155\n' >&3
check "a saved game reaches the disk while the runner still runs" \
  'waitFor 120 savedOnDisk'
kill -9 "$runnerPid"
wait "$runnerPid" 2>/dev/null
runnerPid=
exec 3>&-
printf 'state\n' >"$work/state.txt"
"$runner" "$work/state.txt" >"$work/out" 2>"$work/err"
check "after kill -9 the next run sees the saved game and the high score" \
  'grep -q "\"saved_level\": 2," "$work/out" && grep -q "\"high_score\": 120," "$work/out"'

# A device folder that cannot exist: one line naming the file and the reason, exit status 1.
for program in "$runner" "$game"; do
  name=$(basename "$program")
  status=0
  if [ "$program" = "$runner" ]; then
    VORNIK_DEVICE_DIR=/dev/null/device "$runner" "$work/state.txt" >"$work/out" 2>"$work/err" ||
      status=$?
  else
    VORNIK_DEVICE_DIR=/dev/null/device VORNIK_HEADLESS=1 "$game" >"$work/out" 2>"$work/err" &
    gamePid=$!
    waitFor 60 '[ -s "$XDG_RUNTIME_DIR/Vornik_WndCls.lock" ]'
    kill -TERM "$gamePid"
    wait "$gamePid" || status=$?
  fi
  check "$name: unwritable settings give exit status 1" '[ "$status" -eq 1 ]'
  check "$name: one line naming the file and the reason" \
    '[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "/dev/null/device/registry.reg: .*Not a directory" "$work/err"'
done

# With a usable folder the same run exits 0 and says nothing.
rm -rf "$VORNIK_DEVICE_DIR"
status=0
"$runner" "$work/state.txt" >"$work/out" 2>"$work/err" || status=$?
check "runner: a usable folder gives exit 0 and an empty stderr" '[ "$status" -eq 0 ] && [ ! -s "$work/err" ]'

finish_checks
