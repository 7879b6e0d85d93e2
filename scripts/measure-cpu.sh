#!/usr/bin/env bash
# The game sitting at its menu in a real X window: CPU share, resident memory and time to the
# first frame, medians of several runs. The same measurement as measure-demo.sh, without --demo.
# Usage: scripts/measure-cpu.sh [seconds] [runs]   (needs build/release)
VORNIK_ARGS="" exec "$(dirname "$0")/measure-demo.sh" "$@"
