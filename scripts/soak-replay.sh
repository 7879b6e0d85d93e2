#!/usr/bin/env bash
# Lets the replay runner's bot play LEVELS levels on each difficulty, in chunks of a tenth, and
# prints the runner's resident memory after each chunk. Fails when a run does not complete its
# levels, when the runner reports anything on stderr (a sanitizer finding, say), or when memory
# grows by more than 2 MB between the end of the warm-up (the first two chunks, while the
# sanitizer's quarantine and the allocator's caches fill) and the last chunk.
# Usage: scripts/soak-replay.sh [levels] [runner] [difficulties]
#   (defaults: 1000, build/asan/vornik/vornik-replay, "0 1 2 3")
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1000}
runner=${2:-build/asan/vornik/vornik-replay}
difficulties=${3:-0 1 2 3}
chunk=$(( levels >= 10 ? levels / 10 : 1 ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORNIK_DEVICE_DIR=$work/device SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A small quarantine, so that the sanitizer's own holding of freed memory does not hide a trend.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16} LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}
# Screen centres of the difficulty buttons: Easy, Normal, Hard, Are you crazy.
buttons=(91 137 183 229)
failed=0
for difficulty in $difficulties; do
  rm -rf "$VORNIK_DEVICE_DIR"
  coproc RUNNER { exec "$runner" 2>"$work/stderr.$difficulty"; }
  # End the title, open New Game, choose the difficulty.
  printf 'tap 120 160\nframes 1\ntap 120 55\ntap 120 %d\n' "${buttons[$difficulty]}" >&"${RUNNER[1]}"
  done_levels=0 chunks=0 first_rss= last_rss= started=$SECONDS
  while (( done_levels < levels )); do
    n=$(( levels - done_levels < chunk ? levels - done_levels : chunk ))
    echo "autoplay $n" >&"${RUNNER[1]}"
    read -r line <&"${RUNNER[0]}"
    got=$(sed 's/.*"levels": \([0-9]*\).*/\1/' <<<"$line")
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$RUNNER_PID/status")
    done_levels=$(( done_levels + got ))
    chunks=$(( chunks + 1 ))
    (( chunks < 2 )) || first_rss=${first_rss:-$rss}
    last_rss=$rss
    echo "difficulty $difficulty: $done_levels levels, resident $rss kB  $line"
    (( got == n )) || { echo "difficulty $difficulty: the bot got stuck"; failed=1; break; }
  done
  echo "state" >&"${RUNNER[1]}"
  read -r state <&"${RUNNER[0]}"
  exec {RUNNER[1]}>&-
  wait "$RUNNER_PID" || { echo "difficulty $difficulty: runner failed"; failed=1; }
  seconds=$(( SECONDS - started ))
  echo "difficulty $difficulty: $done_levels levels in ${seconds} s; score $(sed 's/.*"score": \([0-9-]*\).*/\1/' <<<"$state")"
  played=$(sed 's/.*"difficulty": \([0-9]*\).*/\1/' <<<"$state")
  if [ "$played" != "$difficulty" ]; then
    echo "difficulty $difficulty: the game played difficulty $played"; failed=1
  fi
  if [ -s "$work/stderr.$difficulty" ]; then
    echo "difficulty $difficulty: the runner said:"; cat "$work/stderr.$difficulty"; failed=1
  fi
  if (( last_rss - ${first_rss:-$last_rss} > 2048 )); then
    echo "difficulty $difficulty: memory grew from $first_rss kB to $last_rss kB"; failed=1
  fi
done
exit "$failed"
