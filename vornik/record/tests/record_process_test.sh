#!/usr/bin/env bash
# vornik --record and --watch as processes: a file that cannot be written or watched is refused
# at start with one line and status 2; a recording made headless plays back in the runner, and
# watching it leaves the device folder byte for byte as it was and holds it in little more memory
# than its file.
set -euo pipefail
game=$1
runner=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/process-test.sh"
recorder= running=
at_exit 'kill $recorder $running 2>/dev/null'
private_game_environment
export VORNIK_HEADLESS=1
mkdir -p "$VORNIK_DEVICE_DIR" "$work/readonly"
# Every file of the device folder with its bytes' digest, and the names of every folder.
device_state() { (cd "$VORNIK_DEVICE_DIR" && find . -type d | sort && find . -type f -exec sha256sum {} + | sort); }

for target in "$work/no-such-folder/r.txt" "$work"; do
  status=0
  "$game" --record "$target" 2>"$work/stderr" || status=$?
  check "record to $target: status 2" '[ "$status" -eq 2 ]'
  check "record to $target: one line naming it" \
    '[ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "^vornik: cannot record: .*$target" "$work/stderr"'
done
check "a refused recording builds no game (no settings written)" '[ ! -e "$VORNIK_DEVICE_DIR/registry.reg" ]'

# A short recorded session, ended as the desktop ends it.
"$game" --record "$work/r.txt" 2>"$work/record.stderr" &
recorder=$!
for _ in $(seq 600); do grep -q '^tick [0-9]' "$work/r.txt.part" 2>/dev/null && break; sleep 0.05; done
kill -TERM "$recorder"
status=0
wait "$recorder" || status=$?
check "recorded session: status 0" '[ "$status" -eq 0 ]'
check "recorded session: renamed into place" '[ -s "$work/r.txt" ] && [ ! -e "$work/r.txt.part" ]'
check "recorded session: ends with its final state" 'tail -n 1 "$work/r.txt" | grep -q "^# final {\"time\": "'
check "the runner finds the same end" '"$runner" --check "$work/r.txt"'
check "recorded without menu keys: the header says none" '! grep -qx "# menu keys: on" "$work/r.txt"'

# Menu keys from the environment, for launchers that pass no options: the recording says so.
VORNIK_MENU_KEYS=1 "$game" --record "$work/keys.txt" 2>"$work/record.stderr" &
recorder=$!
for _ in $(seq 600); do grep -q '^tick [0-9]' "$work/keys.txt.part" 2>/dev/null && break; sleep 0.05; done
kill -TERM "$recorder"
status=0
wait "$recorder" || status=$?
check "VORNIK_MENU_KEYS=1: status 0" '[ "$status" -eq 0 ]'
check "VORNIK_MENU_KEYS=1: the second header line says menu keys" \
  '[ "$(sed -n 2p "$work/keys.txt")" = "# menu keys: on" ]'
check "VORNIK_MENU_KEYS=1: the runner finds the same end" '"$runner" --check "$work/keys.txt"'

before=$(device_state)
status=0
"$game" --watch "$work/r.txt" 2>"$work/watch.stderr" || status=$?
check "watching: status 0" '[ "$status" -eq 0 ]'
check "watching: the device folder is byte-identical" '[ "$(device_state)" = "$before" ]'

head -c -3 "$work/r.txt" >"$work/cut.txt"
printf 'tick 5\nframes 3\n' >"$work/script.txt"
for bad in cut.txt script.txt missing.txt; do
  status=0
  "$game" --watch "$work/$bad" 2>"$work/stderr" || status=$?
  check "watch $bad: status 2" '[ "$status" -eq 2 ]'
  check "watch $bad: one line naming the file" \
    '[ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "^vornik: $work/$bad: " "$work/stderr"'
done
check "refused watches leave the device folder as it was" '[ "$(device_state)" = "$before" ]'

# A long recording is held as its text while it plays, not as a list of commands many times its
# size: the watcher's peak memory grows by little more than the file. Each watch is ended once its
# window is up (the game holds its lock then); the recording was read whole before.
peakWatching() {
  # AddressSanitizer would hold up to 256 MB of what is freed (a word list a line) in quarantine.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1 "$game" --watch "$1" 2>/dev/null &
  running=$!
  for _ in $(seq 1200); do [ -s "$XDG_RUNTIME_DIR/Vornik_WndCls.lock" ] && break; sleep 0.05; done
  awk '/^VmHWM:/ { print $2 }' "/proc/$running/status"
  kill -TERM "$running"
  wait "$running" || true
  running=
  rm -f "$XDG_RUNTIME_DIR/Vornik_WndCls.lock"
}
header='# vornik recording 1: play it with vornik-replay or vornik --watch'
{ printf '%s\nseed 7\n' "$header"; awk 'BEGIN { for (i = 0; i < 3600000; i++) print "tick 0" }'; } >"$work/long.txt"
{ printf '%s\nseed 7\n' "$header"; awk 'BEGIN { for (i = 0; i < 1000; i++) print "tick 0" }'; } >"$work/short.txt"
longKb=$(( $(stat -c %s "$work/long.txt") / 1024 ))
shortPeak=$(peakWatching "$work/short.txt")
longPeak=$(peakWatching "$work/long.txt")
# ThreadSanitizer maps about four bytes of shadow for every byte the program touches.
times=2
if ldd "$game" 2>/dev/null | grep -q libtsan; then times=10; fi
check "watching a ${longKb} KB recording takes less than $times times that beside a short one's (${shortPeak} kB, then ${longPeak} kB)" \
  '[ -n "$shortPeak" ] && [ -n "$longPeak" ] && [ $((longPeak - shortPeak)) -lt $((times * longKb)) ]'

# A recording replaces its file only with a recording: a session without a frame leaves the file
# as it was and says why, and a temporary file a crash left is never written over.
printf 'keep me\n' >"$work/keep.txt"
printf 'another file\n' >"$work/other.txt"
keep_state() { sha256sum "$work/keep.txt" "$work/other.txt"; }
kept=$(keep_state)
VORNIK_HEADLESS=1 "$game" 2>/dev/null &
running=$!
for _ in $(seq 600); do [ -s "$XDG_RUNTIME_DIR/Vornik_WndCls.lock" ] && break; sleep 0.05; done
status=0
timeout 20 "$game" --record "$work/keep.txt" 2>"$work/stderr" || status=$?
check "record while the game runs: status 3" '[ "$status" -eq 3 ]'
check "record while the game runs: one line saying so" \
  '[ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "^vornik: the game is running already" "$work/stderr"'
check "record while the game runs: the file and no .part" \
  '[ "$(keep_state)" = "$kept" ] && [ ! -e "$work/keep.txt.part" ]'
kill -TERM "$running"
wait "$running" || true
running=
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u VORNIK_HEADLESS \
  "$game" --record "$work/keep.txt" 2>"$work/stderr" || status=$?
check "record without a display: status 5" '[ "$status" -eq 5 ]'
check "record without a display: the file as it was and no .part" \
  '[ "$(keep_state)" = "$kept" ] && [ ! -e "$work/keep.txt.part" ]'
ln "$work/other.txt" "$work/keep.txt.part"
status=0
timeout 20 "$game" --record "$work/keep.txt" 2>"$work/stderr" || status=$?
check "a .part left behind: status 2" '[ "$status" -eq 2 ]'
check "a .part left behind: one line naming it" \
  '[ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "^vornik: cannot record: $work/keep.txt.part is there already" "$work/stderr"'
check "a .part left behind (a link to another file): both files as they were" \
  '[ "$(keep_state)" = "$kept" ] && [ "$(cat "$work/keep.txt.part")" = "another file" ]'

finish_checks
