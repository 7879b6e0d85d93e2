#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with: only those that are
# missing, with one package-list update first when anything is. Runs as root; uses sudo otherwise.
#   install-deps.sh           what the build, the tests and the programs need
#   install-deps.sh --dev     that, and the tools of the developer section (fuzzing, package checks)
#   install-deps.sh --list    prints the first list, one package a line, and installs nothing
# Recommends are never installed, so everything the programs open at run time (fonts, plugins,
# translations) must be listed here or be a Depends of something listed: the test
# `packages_cover_what_the_build_uses` (scripts/check-packages.sh) checks that.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  libsdl2-dev libpng-dev qt6-base-dev libjpeg-dev libarchive-dev
  libemf2svg-dev qt6-svg-dev
  libx11-dev
  gcab
  # run time: Qt's own translations of the message boxes' buttons; the italic faces of the
  # wizard's font, which Qt would otherwise slant by itself, so its pages look alike everywhere
  qt6-translations-l10n fonts-dejavu-extra
  # the web edition: the compiler, the build-time picture decoder, and its tests' browser
  emscripten python3-png chromium python3-websocket
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils
  desktop-file-utils appstream groff-base
  strace
)
dev_packages=(
  # fuzzing
  clang libclang-rt-14-dev
  # the Debian package and the fresh-root checks
  dpkg-dev lintian debootstrap
)

case "${1:-}" in
  --list)
    printf '%s\n' "${packages[@]}"
    exit 0
    ;;
  --dev) packages+=("${dev_packages[@]}") ;;
  "") ;;
  *)
    echo "install-deps.sh: unknown option '$1' (--dev or --list)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
