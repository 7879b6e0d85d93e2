#!/usr/bin/env bash
# The programs' command lines as a user meets them: help, unknown options, refused level files
# (one line naming the file and the reason, exit 2, nothing written), and a level set of one's
# own made by the level tool and played by the runner.
# Usage: options_process_test.sh <vornik> <vornik-replay> <vornik-levels or ""> <maps folder>
set -uo pipefail
game=$1 runner=$2 levelgen=$3 maps=$4
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/process-test.sh"
private_game_environment
run() { status=0; "$@" >"$work/out" 2>"$work/err" || status=$?; }

# Level files: a good one of two maps, and bad ones, written byte by byte.
# A map with a closed border; "x,y=code" arguments change cells.
# Shell built-ins only: a command substitution per cell made this test take minutes.
map() {
  local x y code escape bytes=
  declare -A cells=()
  for change in "$@"; do cells[${change%=*}]=${change#*=}; done
  for ((x = 0; x < 24; x++)); do
    for ((y = 0; y < 24; y++)); do
      code=0
      if ((x == 0 || x == 23)); then code=1; elif ((y == 0 || y == 23)); then code=2; fi
      code=${cells[$x,$y]:-$code}
      printf -v escape '\\%03o' "$code"
      bytes+=$escape
    done
  done
  printf "$bytes"
}
count() {
  local escape
  printf -v escape '\\%03o' "$1"
  printf "$escape"
}
{ count 2; map; map; } >"$work/good.bin"
{ count 2; map; } >"$work/short.bin"
{ count 1; map 0,7=0; } >"$work/open.bin"
{ count 2; map; map 12,0=0; } >"$work/exit.bin"
{ count 1; map 11,22=7; } >"$work/start.bin"
count 0 >"$work/zero.bin"

for program in "$game" "$runner"; do
  name=$(basename "$program")
  run "$program" --help
  check "$name --help: exit 0" '[ "$status" -eq 0 ]'
  check "$name --help: lists --levels" 'grep -q -- "--levels FILE" "$work/out"'
  run "$program" --fast
  check "$name --fast: exit 2" '[ "$status" -eq 2 ]'
  check "$name --fast: says so" 'grep -q "unknown option .--fast." "$work/err"'
  for bad in missing.bin:"cannot open: No such file or directory" \
    short.bin:"size is 577 bytes; 2 levels need 1 + 576 x 2 = 1153" \
    open.bin:"level 1: border open at (0, 7)" \
    exit.bin:"level 2: exit cell (12, 0) is not a wall" \
    start.bin:"level 1: start cell (11, 22) is a wall" \
    zero.bin:"level count (first byte) is 0"; do
    file=${bad%%:*} reason=${bad#*:}
    rm -rf "$VORNIK_DEVICE_DIR"
    run "$program" --levels "$work/$file"
    check "$name --levels $file: exit 2" '[ "$status" -eq 2 ]'
    check "$name --levels $file: one line with file and reason" \
      '[ "$(cat "$work/err")" = "$name: $work/$file: $reason" ]'
    check "$name --levels $file: nothing written" '[ ! -e "$VORNIK_DEVICE_DIR" ]'
  done
done

run "$runner" "$work/no-script.txt"
check "runner: a missing script is refused with exit 2" \
  '[ "$status" -eq 2 ] && grep -q "cannot open .*no-script.txt" "$work/err"'

printf 'state\n' >"$work/state.txt"
run "$runner" --levels "$work/good.bin" "$work/state.txt"
check "runner --levels good.bin: exit 0" '[ "$status" -eq 0 ]'
check "runner --levels good.bin: two levels" 'grep -q "\"levels\": 2," "$work/out"'

# Settings and a saved game carry from one run of the runner to the next.
rm -rf "$VORNIK_DEVICE_DIR"
printf 'autoplay 1\nkey menu\ntap 120 155\n' >"$work/save.txt"
run "$runner" "$work/save.txt"
check "runner: a game saved and the runner ended by its input" '[ "$status" -eq 0 ]'
run "$runner" "$work/state.txt"
check "runner: the next run sees the saved game and the high score" \
  'grep -q "\"high_score\": 120," "$work/out" && grep -q "\"saved_level\": 2," "$work/out"'

if [ -n "$levelgen" ]; then
  run "$levelgen" "$work/mine.bin" "$maps/map3.txt" "$maps/map1.txt"
  check "level tool: writes a set from text maps" '[ "$status" -eq 0 ] && [ "$(stat -c %s "$work/mine.bin")" -eq 1153 ]'
  run "$runner" --levels "$work/mine.bin" "$work/state.txt"
  check "runner plays the tool's set" 'grep -q "\"levels\": 2," "$work/out"'
  sed '1,2s/^3222222222222/32222222222.2/' "$maps/map2.txt" >"$work/open.txt"
  run "$levelgen" "$work/refused.bin" "$maps/map1.txt" "$work/open.txt"
  check "level tool: refuses an open border, naming the map" \
    '[ "$status" -ne 0 ] && grep -q "open.txt: the game would refuse this set: level 2: border open at (11, 0)" "$work/err"'
  check "level tool: writes nothing when it refuses" '[ ! -e "$work/refused.bin" ]'
fi

finish_checks
