#!/usr/bin/env bash
# The built delivery folder holds exactly the files that delivery/README.md lists in its first
# table (every name in backticks in the first column), nothing more and nothing less.
#   DeliveryFolderTest.sh DELIVERY_FOLDER README
set -euo pipefail
folder=$1
readme=$2

listed=$(awk '
  /^\| file \|/ { in_table = 1; next }
  in_table && /^\|---/ { next }
  in_table && !/^\|/ { exit }
  in_table {
    split($0, cells, "|")
    rest = cells[2]
    while (match(rest, /`[^`]+`/)) {
      print substr(rest, RSTART + 1, RLENGTH - 2)
      rest = substr(rest, RSTART + RLENGTH)
    }
  }' "$readme" | LC_ALL=C sort)
present=$(cd "$folder" && LC_ALL=C ls -A | LC_ALL=C sort)

if [ -z "$listed" ]; then
  echo "FAIL: no file table found in $readme"
  exit 1
fi
if [ "$listed" != "$present" ]; then
  echo "FAIL: $folder differs from the list in $readme"
  diff <(echo "$listed") <(echo "$present") | sed -n 's/^</  missing:/p; s/^>/  extra:  /p'
  exit 1
fi
echo "PASS: $(echo "$listed" | wc -l) files, as listed"
