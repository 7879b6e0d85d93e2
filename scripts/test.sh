#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the web edition's page first
# (its tests run in the optimised build's, beside the desktop runner they compare it with), the
# optimised build, then the sanitizer builds (ASan+UBSan, then TSan) of the same tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Emscripten's tools are JavaScript that needs Debian's acorn; a Node.js from elsewhere does not
# look in Debian's module folder by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
echo "== web: build"
bash scripts/build.sh web
for preset in release asan tsan; do
  echo "== $preset: build"
  bash scripts/build.sh "$preset"
  echo "== $preset: test"
  ctest --test-dir "build/$preset" --output-on-failure -j "$jobs" --timeout 300
done
