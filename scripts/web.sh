#!/usr/bin/env bash
# Builds the web edition into build/web and serves it on 127.0.0.1 with the headers its threads
# need; prints the page's address. Stop it with Ctrl+C.
#   web.sh [PORT]     PORT 0, the default, takes a free one
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Emscripten's tools are JavaScript that needs Debian's acorn; a Node.js from elsewhere does not
# look in Debian's module folder by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake --preset web >/dev/null
cmake --build --preset web
exec /usr/bin/python3 vornik/web/serve.py build/web "${1:-0}"
