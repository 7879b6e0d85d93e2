#!/usr/bin/env bash
# Each manual page lists exactly the long options its program's --help lists: an option in one
# and not the other fails, naming it.
# Usage: man_help_test.sh <man page folder> <program>...   (the page of P is <folder>/<name>.6 or .1)
set -uo pipefail
pages=$1
shift
failures=0
# Options that start a line of --help: "  --levels FILE  ..." or "  -h, --help ...".
help_options() {
  "$1" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z][a-z-]*' |
    LC_ALL=C sort -u
}
# Options that head an entry (.TP and the line after it) of the OPTIONS section.
man_options() {
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$1" | awk '/^\.TP/ { getline; print }' |
    grep -oE '\\-\\-[a-z]([a-z]|\\-)*' | sed 's/\\-/-/g' | LC_ALL=C sort -u
}
for program in "$@"; do
  name=$(basename "$program")
  page=$pages/$name.6
  [ -s "$page" ] || page=$pages/$name.1
  if [ ! -s "$page" ]; then
    echo "FAILED: $name: no manual page $page"
    failures=$((failures + 1))
    continue
  fi
  from_help=$(help_options "$program")
  from_page=$(man_options "$page")
  if [ -z "$from_help" ]; then
    echo "FAILED: $name --help lists no option"
    failures=$((failures + 1))
  elif [ "$from_help" = "$from_page" ]; then
    echo "ok: $name: the manual page and --help list the same options:" $from_help
  else
    echo "FAILED: $name: options differ (< only in --help, > only in the manual page)"
    diff <(echo "$from_help") <(echo "$from_page") | grep '^[<>] .'
    failures=$((failures + 1))
  fi
done
echo "$failures failed"
[ "$failures" -eq 0 ]
