#!/usr/bin/env bash
# The settings file in the user's folder, as the game and the runner meet it: a folder that loads
# and then cannot be written ends with the message and exit status 1 (never an abort); something
# other than a file in the registry's place is kept aside without hanging the program; folders
# the game makes are the user's alone, whatever the umask, and made where the kernel reads the
# folder's path.
# Usage: settings_files_process_test.sh <vornik> <vornik-replay>
set -uo pipefail
game=$1 runner=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/process-test.sh"
private_game_environment
registry=$VORNIK_DEVICE_DIR/registry.reg
printf 'state\n' >"$work/script.txt"
fewValues=$(printf "REGEDIT4\n\n[%s]\n\"ikHS\"=dword:5\n" \
  "HKEY_LOCAL_MACHINE\\Software\\Orvelle Installer\\Vornik")

# Runs the game headless until it takes its lock (it has read its settings then), then ends it
# with SIGTERM, which timeout hands on. A game that hangs before or after is killed after two
# minutes. No watcher is left behind: one would hold the test's output open, and the test with it.
# Sets `status`.
runGame() {
  timeout -s KILL 120 "$@" &
  local pid=$! i
  for ((i = 0; i < 1200; i++)); do
    [ -e "$XDG_RUNTIME_DIR/Vornik_WndCls.lock" ] && break
    sleep 0.05
  done
  kill -TERM "$pid" 2>/dev/null
  # ThreadSanitizer holds a signal back until the thread it landed on is at a safe point, and
  # under load it has been seen to lose one: so the signal goes again every 5 s until the game
  # has ended. The resender writes nowhere, so it holds none of the test's output open.
  (while sleep 5; do kill -TERM "$pid" 2>/dev/null || exit 0; done) >/dev/null 2>&1 &
  local resender=$!
  status=0
  wait "$pid" || status=$?
  kill "$resender" 2>/dev/null
  wait "$resender" 2>/dev/null
  rm -f "$XDG_RUNTIME_DIR/Vornik_WndCls.lock"
}

# Runs a command where files cannot grow: the file size limit is 0 and its signal ignored, so a
# write fails with EFBIG, while reading works. Standard error goes through a FIFO to $work/err
# (the limit spares FIFOs): call collectErrors before and awaitErrors after.
limited=(bash -c 'trap "" XFSZ && ulimit -f 0 && exec "$@" 2>"$0" >/dev/null' "$work/err.pipe")
collectErrors() {
  mkfifo "$work/err.pipe"
  cat "$work/err.pipe" >"$work/err" &
  errorReader=$!
}
awaitErrors() {
  wait "$errorReader"
  rm -f "$work/err.pipe"
}

# A device folder that loads (a registry without most of the game's values, so the exit save
# writes) and then cannot be written. The exit save of the process-wide settings runs once more
# after the message; whether a fault there aborts depends on the lengths of the paths, so folders
# of many lengths are tried.
for program in "$runner" "$game"; do
  name=$(basename "$program")
  wrong=
  for length in $(seq 1 36); do
    folder=$work/$(printf "%${length}s" "" | tr " " d)
    mkdir -p "$folder"
    printf '%s' "$fewValues" >"$folder/registry.reg"
    before=$(cat "$folder/registry.reg")
    collectErrors
    if [ "$program" = "$runner" ]; then
      status=0
      env VORNIK_DEVICE_DIR="$folder" "${limited[@]}" "$runner" "$work/script.txt" || status=$?
    else
      runGame env VORNIK_DEVICE_DIR="$folder" VORNIK_HEADLESS=1 "${limited[@]}" "$game"
    fi
    awaitErrors
    message="The settings could not be written to $folder/registry.reg: File too large."
    if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$message" ] ||
      [ "$(cat "$folder/registry.reg")" != "$before" ]; then
      wrong="$wrong $length (status $status: $(head -c 300 "$work/err"))"
    fi
    rm -rf "$folder"
  done
  check "$name: unwritable folders of any path length: one line, exit status 1, file kept" \
    '[ -z "$wrong" ] || { echo "wrong at lengths:$wrong"; false; }'
done

# Something other than a file where registry.reg belongs: the program neither hangs nor writes
# over it; it keeps it aside, says so in one line, and writes a new registry. So it does with a
# file too full of keys the game does not own for the game's values (one of many empty keys
# grows past the size limit when it is written again): the game's values are saved all the same.
for kind in fifo folder oversized crowded; do
  for program in "$runner" "$game"; do
    name=$(basename "$program")
    rm -rf "$VORNIK_DEVICE_DIR"
    mkdir -p "$VORNIK_DEVICE_DIR"
    case $kind in
      fifo) mkfifo "$registry" ;;
      folder) mkdir "$registry" ;;
      oversized) { printf 'REGEDIT4\n'; head -c 34000000 /dev/zero | tr '\0' ';'; } >"$registry" ;;
      crowded) awk 'BEGIN { printf "REGEDIT4\n\n"; for (i = 0; i < 110000; i++) printf "[k%d]\n", i }' \
        >"$registry" ;;
    esac
    if [ "$program" = "$runner" ]; then
      status=0
      timeout -s KILL 60 "$runner" "$work/script.txt" >/dev/null 2>"$work/err" || status=$?
    else
      runGame env VORNIK_HEADLESS=1 "$game" 2>"$work/err"
    fi
    check "$name, $kind as registry.reg: exit status 0 (status $status)" '[ "$status" -eq 0 ]'
    check "$name, $kind as registry.reg: one line naming the file, the reason and the copy" \
      '[ "$(wc -l <"$work/err")" -eq 1 ] &&
       grep -q "^The device registry $registry .*; it has been kept as registry.reg.damaged-" \
         "$work/err"'
    check "$name, $kind as registry.reg: a new registry with the settings, the old one aside" \
      '[ -f "$registry" ] && grep -q "^\"ikHS\"=dword:" "$registry" &&
       [ "$(find "$VORNIK_DEVICE_DIR" -maxdepth 1 -name "registry.reg.damaged-*" | wc -l)" -eq 1 ]'
  done
done

# A device folder named through a link and "..": the folders are made where the kernel reads
# the path, beside the link's target, and the settings are saved there.
for program in "$runner" "$game"; do
  name=$(basename "$program")
  rm -rf "$work/linked"
  mkdir -p "$work/linked/elsewhere/inner"
  ln -s elsewhere/inner "$work/linked/link"
  folder=$work/linked/link/../dev
  if [ "$program" = "$runner" ]; then
    status=0
    printf 'setting high_score 77\nstate\n' |
      VORNIK_DEVICE_DIR=$folder "$runner" >/dev/null 2>"$work/err" || status=$?
  else
    runGame env VORNIK_DEVICE_DIR="$folder" VORNIK_HEADLESS=1 "$game" 2>"$work/err"
  fi
  check "$name, device folder link/../dev: exit status 0 (status $status)" \
    '[ "$status" -eq 0 ]'
  check "$name, device folder link/../dev: saved beside the link's target, nothing made lexically" \
    'grep -q "^\"ikHS\"=dword:" "$work/linked/elsewhere/dev/registry.reg" 2>/dev/null && [ ! -e "$work/linked/dev" ]'
done

# Under umask 000 the folders the game makes are 0700; the registry file follows the umask.
rm -rf "$VORNIK_DEVICE_DIR"
mkdir "$work/home"
(umask 000 && runGame env -u VORNIK_DEVICE_DIR -u XDG_DATA_HOME HOME="$work/home" \
  VORNIK_HEADLESS=1 "$game")
for folder in .local .local/share .local/share/vornik .local/share/vornik/device; do
  check "game: $folder made 0700 under umask 000" \
    '[ "$(stat -c %a "$work/home/$folder")" = 700 ]'
done
check "game: registry.reg made 0666 under umask 000" \
  '[ "$(stat -c %a "$work/home/.local/share/vornik/device/registry.reg")" = 666 ]'

finish_checks
