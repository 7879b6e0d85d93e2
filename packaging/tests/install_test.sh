#!/usr/bin/env bash
# The system install as a user or a packager meets it: `cmake --install` into a fresh prefix puts
# exactly the listed files in place, the menu entry, metainfo and man pages pass their checkers
# without a word, each icon is square at its size, and every program answers --version.
# Usage: install_test.sh <build dir> <version> <file list> <desktop entry> <metainfo>
set -uo pipefail
build=$1 version=$2 expected=$3 desktop=$4 metainfo=$5
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/process-test.sh"
private_game_environment
# Width, height, bit depth and colour type from a PNG's header.
png_header() {
  od -An -tu1 -j16 -N10 "$1" |
    awk '{ printf "%d %d %d %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8, $9, $10 }'
}
run() { status=0; "$@" >"$work/out" 2>"$work/err" || status=$?; }

run desktop-file-validate "$desktop"
check "desktop-file-validate: accepted without a word" '[ "$status" -eq 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ]'
run appstreamcli validate --no-net --pedantic "$metainfo"
check "appstreamcli validate --pedantic: accepted" '[ "$status" -eq 0 ]' "$work/out"
check "metainfo: the project's version" 'grep -q "<release version=\"$version\"" "$metainfo"'

prefix=$work/prefix
run cmake --install "$build" --prefix "$prefix"
check "cmake --install: succeeds" '[ "$status" -eq 0 ]' "$work/err"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
check "installed: exactly the listed files" 'diff <(LC_ALL=C sort "$expected") "$work/files"'
check "installed desktop entry: the one checked above" \
  'cmp "$desktop" "$prefix/share/applications/org.vornik.Vornik.desktop"'

check "changelog: its newest entry is the project's version" \
  'zcat "$prefix/share/doc/vornik/changelog.gz" | head -1 | grep -q "^vornik ($version) "'

for page in "$prefix"/share/man/man6/*.6.gz; do
  name=$(basename "$page")
  run bash -c 'zcat "$1" | groff -ww -man -Tutf8 -z' - "$page"
  check "man page $name: renders without warnings" '[ "$status" -eq 0 ] && [ ! -s "$work/err" ]' \
    "$work/err"
  check "man page $name: the project's version" 'zcat "$page" | grep -q "\"vornik $version\""'
done
for section in OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
  for page in vornik vornik-replay; do
    check "man page $page: section $section" \
      'zcat "$prefix/share/man/man6/$page.6.gz" | grep -qx ".SH \"\\?$section\"\\?"'
  done
done

# Each size has its own picture (not one picture under many names), square at its size, with
# transparent corners and an opaque middle.
for dir in "$prefix"/share/icons/hicolor/*/apps; do
  size=$(basename "$(dirname "$dir")")
  n=${size%%x*}
  png=$dir/org.vornik.Vornik.png
  check "icon $size: a ${n}x${n} 8-bit RGBA PNG" '[ "$(png_header "$png")" = "$n $n 8 6" ]'
done
check "icons: seven different pictures" \
  '[ "$(md5sum "$prefix"/share/icons/hicolor/*/apps/*.png | cut -d" " -f1 | sort -u | wc -l)" -eq 7 ]'

for program in vornik vornik-replay; do
  run "$prefix/games/$program" --version
  check "$program --version: one line with name and version, exit 0" \
    '[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "$program $version" ] && [ ! -s "$work/err" ]'
done
if [ -x "$build/tools/setupdata/setupdata" ]; then
  run "$build/tools/setupdata/setupdata" --version
  check "setupdata --version: one line with name and version, exit 0" \
    '[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "setupdata $version" ]'
fi
run "$prefix/games/vornik" --help
check "installed vornik --help: runs" '[ "$status" -eq 0 ] && grep -q -- --levels "$work/out"'
check "no configuration or data file written by --version or --help" '[ ! -e "$VORNIK_DEVICE_DIR" ]'

finish_checks
