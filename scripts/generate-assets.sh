#!/usr/bin/env bash
# Regenerates the game's generated resources (images, icon, level set, sounds, theme cabinets)
# and the preview pictures in docs/, byte for byte: running it twice leaves no git diff.
# The generators are built in build-assets/ from a small project of their own, so this works
# even when the game's build cannot be configured (for example with resources missing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-assets
res=$root/vornik/resources
stage=$build/theme-staging

mkdir -p "$build/project"
cat >"$build/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(vornik_assets LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_BUILD_TYPE Release)
find_package(PNG REQUIRED)
# The tools print the project's version, which only the top CMakeLists.txt states.
file(STRINGS $root/CMakeLists.txt line REGEX "^project\\\\(vornik VERSION")
string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\\\1" PROJECT_VERSION "\${line}")
configure_file($root/packaging/project_version.h.in generated/project_version.h @ONLY)
add_library(vornik_version INTERFACE)
target_include_directories(vornik_version INTERFACE \${CMAKE_BINARY_DIR}/generated)
function(vornik_warnings target)
  target_compile_options(\${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
add_subdirectory($root/tools/artgen artgen)
add_subdirectory($root/tools/levelgen levelgen)
add_subdirectory($root/tools/soundgen soundgen)
CMAKE
cmake -S "$build/project" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target vornik_gen_art vornik-levels vornik_gen_sounds

rm -rf "$stage"
"$build/artgen/vornik_gen_art" "$res" "$root/docs" "$stage"

mapfile -t maps < <(ls "$res"/levels/map*.txt | sort -V)
"$build/levelgen/vornik-levels" "$res/levels/levels.bin" "${maps[@]}"

mkdir -p "$res/sounds"
"$build/soundgen/vornik_gen_sounds" "$res/sounds"

# Cabinets store each file's time stamp: pin it (in UTC) so the bytes never change.
mkdir -p "$res/themes"
export TZ=UTC
for dir in "$stage"/*/; do
  slug=$(basename "$dir")
  touch -d '2004-01-01 00:00:00' "$dir"background.png "$dir"theme.ini
  rm -f "$res/themes/$slug.cab"
  (cd "$dir" && gcab -c -n "$res/themes/$slug.cab" background.png theme.ini)
done
echo "generated resources in $res"
