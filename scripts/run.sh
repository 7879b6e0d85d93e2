#!/usr/bin/env bash
# Installs what is missing, builds the optimised game (only the program and what it links, not
# the tests and benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target vornik
exec build/release/vornik/vornik "$@"
