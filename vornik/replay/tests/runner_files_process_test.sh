#!/usr/bin/env bash
# The runner and the watcher with what a user or a shared recording hands them: the player's
# device folder is never written without VORNIK_DEVICE_DIR; a recording may ask for recorded
# play only and is checked whole before anything runs; --check and --watch take only a file
# whose first line is the recording header; what is not a regular file of sensible size is
# refused with one line; and the runner ends as soon as the game quits, whoever holds
# its input open.
# Usage: runner_files_process_test.sh <vornik> <vornik-replay>
set -uo pipefail
game=$1 runner=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/process-test.sh"
runnerPid= recorder=
at_exit '[ -n "$runnerPid" ] && kill -9 "$runnerPid" 2>/dev/null'
at_exit '[ -n "$recorder" ] && kill "$recorder" 2>/dev/null'
at_exit 'exec 3>&- 2>/dev/null'
private_game_environment
# The player's folder is the default one; every run below that names no folder must leave it.
unset VORNIK_DEVICE_DIR
export XDG_DATA_HOME=$work/xdg TMPDIR=$work/tmp VORNIK_HEADLESS=1
device=$XDG_DATA_HOME/vornik/device
mkdir -p "$TMPDIR"
run() { status=0; "$@" >"$work/out" 2>"$work/err" || status=$?; }
device_state() { (cd "$device" && find . -type d | sort && find . -type f -exec sha256sum {} + | sort); }

# The player's values: a high score of 3000 and a game saved on level 2, written where the game
# keeps them.
printf 'setting high_score 3000\nautoplay 1\nkey menu\ntap 120 155\n' |
  VORNIK_DEVICE_DIR=$device "$runner" >/dev/null 2>&1
check "the player's folder holds a saved game and the high score" \
  'grep -q "^\"ikSG\"=" "$device/registry.reg" && printf "state\n" | VORNIK_DEVICE_DIR=$device "$runner" |
     grep -q "\"high_score\": 3000,.*\"saved_level\": 2,"'
before=$(device_state)

# A recording made by the game, in a folder of its own.
VORNIK_DEVICE_DIR=$work/recorder "$game" --record "$work/run.txt" 2>/dev/null &
recorder=$!
waitFor 60 'grep -q "^tick [0-9]" "$work/run.txt.part" 2>/dev/null'
kill -TERM "$recorder"
wait "$recorder"
recorder=
check "the game recorded a session" 'tail -n 1 "$work/run.txt" | grep -q "^# final "'
head -c -3 "$work/run.txt" >"$work/cut.txt"
printf 'autoplay 1\nstate\n' >"$work/autoplay.txt"

for case in "--check:run.txt:0" ":run.txt:0" "--check:cut.txt:2" ":autoplay.txt:0"; do
  IFS=: read -r option file expected <<<"$case"
  arguments="$option $file"
  # shellcheck disable=SC2086 # no option is no word
  run "$runner" $option "$work/$file"
  check "runner $arguments: exit $expected" '[ "$status" -eq "$expected" ]'
  check "runner $arguments: the player's folder is byte for byte as it was" \
    '[ "$(device_state)" = "$before" ]'
  check "runner $arguments: its own folder is gone" '[ -z "$(ls -A "$TMPDIR")" ]'
done

# While it runs, the runner's own folder is for this user only; the game's Quit Game ends the
# runner at once although its input stays open.
mkfifo "$work/input"
"$runner" <"$work/input" >"$work/piped.out" 2>"$work/err" &
runnerPid=$!
exec 3>"$work/input"
printf 'state\n' >&3
waitFor 30 '[ -s "$work/piped.out" ]'
check "the runner plays in a folder of its own, mode 0700" \
  '[ "$(stat -c %a "$TMPDIR"/vornik-replay-*)" = 700 ]'
printf 'tap 120 160\nframes 1\ntap 120 155\n' >&3
check "Quit Game ends the runner while its input is still open (waited 30 s)" \
  'waitFor 30 "! kill -0 $runnerPid 2>/dev/null"'
# One that waits on is ended here, so that its failure ends the test too.
kill -9 "$runnerPid" 2>/dev/null
status=0
wait "$runnerPid" || status=$?
runnerPid=
exec 3>&-
check "the runner ended by Quit Game exits 0 and removes its folder" \
  '[ "$status" -eq 0 ] && [ -z "$(ls -A "$TMPDIR")" ]'
check "... the player's folder is as it was" '[ "$(device_state)" = "$before" ]'

# What a recording may not hold, refused before anything runs: the `state` on line 3 prints
# nothing, and the file behind a shot's link stays as it was.
export VORNIK_DEVICE_DIR=$work/device
printf 'keep me\n' >"$work/target"
ln -s "$work/target" "$work/link.png"
header='# vornik recording 1: play it with vornik-replay or vornik --watch'
for bad in "shot $work/link.png" "advance 1000" "frames 3" "autoplay 1" "tick 4294967296"; do
  printf '%s\nseed 5\nstate\ntick 0\n%s\ntick 40\n# final {}\n' "$header" "$bad" >"$work/bad.txt"
  for options in --check ""; do
    # shellcheck disable=SC2086 # no option is no word
    run "$runner" $options "$work/bad.txt"
    check "recording with '$bad' ($options): refused with exit 2" '[ "$status" -eq 2 ]'
    check "recording with '$bad' ($options): one line naming line 5" \
      '[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: line 5: " "$work/err"'
    check "recording with '$bad' ($options): nothing ran" '[ ! -s "$work/out" ]'
  done
  run "$runner" <"$work/bad.txt"
  check "recording with '$bad' on standard input: refused before it runs" \
    '[ "$status" -eq 2 ] && grep -q "^error: line 5: " "$work/err" && [ ! -s "$work/out" ]'
done
check "the file behind the shot's link is untouched" '[ "$(cat "$work/target")" = "keep me" ]'
check "a script of one's own still takes every command" \
  'printf "frames 3\nadvance 100\nstate\n" | "$runner" | grep -q "\"time\": 200"'

# Whether a file is a recording is decided by its first line alone: --check and --watch refuse,
# with one line and before anything runs, a file whose first line is not exactly the header,
# however it is presented and whatever follows. Each one below would print its state and write
# its picture through the link.
play="seed 7\ntick 100\nstate\nshot $work/link.png\ntick 200\n# final {\"time\": 200}\n"
printf "\n$header\n$play" >"$work/blank-line.txt"
printf "$play" >"$work/no-header.txt"
printf "$header\n$play" | sed 's/$/\r/' >"$work/crlf.txt"
printf "\xEF\xBB\xBF$header\n$play" >"$work/bom.txt"
for presented in blank-line:"it starts with a blank line" no-header:"its first line is not the" \
  crlf:"its lines end in CR LF" bom:"it starts with a byte order mark"; do
  file=$work/${presented%%:*}.txt reason=${presented#*:}
  for way in "runner --check FILE" "runner --check <FILE" "runner --check - <FILE" \
    "game --watch FILE"; do
    case $way in
      "runner --check FILE") run "$runner" --check "$file" ;;
      "runner --check <FILE") run "$runner" --check <"$file" ;;
      "runner --check - <FILE") run "$runner" --check - <"$file" ;;
      "game --watch FILE") run timeout 20 "$game" --watch "$file" ;;
    esac
    what="${presented%%:*} file, $way"
    check "$what: exit 2" '[ "$status" -eq 2 ]'
    check "$what: one line, saying why it is not a recording" \
      '[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q ": not a recording: $reason" "$work/err"'
    check "$what: nothing ran" '[ ! -s "$work/out" ] && [ "$(cat "$work/target")" = "keep me" ]'
  done
done
# Without --check a file or standard input is a script of one's own, and runs every command.
for way in FILE "<FILE"; do
  rm -f "$work/shot.png"
  sed "s|$work/link.png|$work/shot.png|" "$work/blank-line.txt" >"$work/mine.txt"
  if [ "$way" = FILE ]; then run "$runner" "$work/mine.txt"; else run "$runner" <"$work/mine.txt"; fi
  check "a script of one's own that starts with a blank line, runner $way: every command runs" \
    '[ "$status" -eq 0 ] && grep -q "\"time\": 100" "$work/out" && [ -s "$work/shot.png" ]'
done

# Where a file is expected: a folder, a FIFO, a device and a file beyond the cap. Each is
# refused at once (a FIFO with no writer would wait for ever) with one line and exit 2.
mkdir "$work/folder"
mkfifo "$work/fifo"
{
  printf 'state\n'
  head -c $((33 * 1024 * 1024)) /dev/zero | tr '\0' '#'
  printf '\n'
} >"$work/huge.txt"
for bad in "folder:a folder, not a file" "fifo:not a regular file" \
  "/dev/null:not a regular file" "huge.txt:larger than 32 MiB"; do
  file=${bad%%:*} reason=${bad#*:}
  [ "$file" = /dev/null ] || file=$work/$file
  for program in "$runner" "$runner --check" "$game --watch"; do
    # shellcheck disable=SC2086 # the program and its option are separate words
    run timeout 20 $program "$file"
    check "$program $(basename "$file"): exit 2" '[ "$status" -eq 2 ]'
    check "$program $(basename "$file"): one line naming the file and the reason" \
      '[ "$(wc -l <"$work/err")" -eq 1 ] && grep -qF "$file: " "$work/err" && grep -qF "$reason" "$work/err"'
  done
done

finish_checks
