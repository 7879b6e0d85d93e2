#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the optimised build first,
# then the sanitizer builds (ASan+UBSan, then TSan) of the same tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for preset in release asan tsan; do
  echo "== $preset: build"
  bash scripts/build.sh "$preset"
  echo "== $preset: test"
  ctest --test-dir "build/$preset" --output-on-failure -j "$jobs" --timeout 300
done
