#!/usr/bin/env bash
# Every program of the project answers --help and --version with exit status 0, refuses an
# unknown option with one line and a hint (exit status 2), and never takes an option for a file
# name: run in an empty folder, no command line here leaves a file behind.
# Usage: command_line_test.sh <version> <program>...
set -uo pipefail
version=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/process-test.sh"
private_game_environment
export QT_QPA_PLATFORM=offscreen APPMANAGER_NO_MESSAGE_BOX=1 SETUP_REGISTRY=$work/registry \
  HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state \
  XDG_DATA_HOME=$work/data
mkdir -p "$HOME"
cwd=$work/cwd
# Runs a program inside the empty folder $cwd.
run() {
  rm -rf "$cwd" && mkdir "$cwd"
  status=0
  (cd "$cwd" && timeout 60 "$@" >"$work/out" 2>"$work/err") || status=$?
}
nothing_written='[ -z "$(ls -A "$cwd")" ] && [ ! -e "$VORNIK_DEVICE_DIR" ] && [ ! -e "$SETUP_REGISTRY" ]'

for program in "$@"; do
  name=$(basename "$program")
  run "$program" --help
  check "$name --help: exit 0, the usage on stdout, nothing on stderr" \
    '[ "$status" -eq 0 ] && head -1 "$work/out" | grep -q "^Usage: $name" && [ ! -s "$work/err" ]'
  check "$name --help: nothing written" "$nothing_written"

  run "$program" --version
  check "$name --version: exit 0, '$name $version'" \
    '[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "$name $version" ] && [ ! -s "$work/err" ]'

  for wrong in --no-such-option -q; do
    run "$program" "$wrong" out.file
    check "$name $wrong: exit 2, one line naming it and the hint" \
      '[ "$status" -eq 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 2 ] &&
       head -1 "$work/err" | grep -q -- "^$name: .*$wrong" &&
       [ "$(tail -1 "$work/err")" = "Try '"'"'$name --help'"'"'." ]'
    check "$name $wrong: nothing written" "$nothing_written"
  done

  # An option among file names stays an option.
  run "$program" --help out.file in.file
  check "$name --help with file names: no file written" "$nothing_written"
  run "$program" --version out.file in.file
  check "$name --version with file names: no file written" "$nothing_written"
done
finish_checks
