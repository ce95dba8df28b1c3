#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
# Extra configure arguments, split on spaces, e.g. CMAKE_ARGS=-DTAPFALL_SANITIZE=ON.
read -r -a EXTRA_CMAKE_ARGS <<< "${CMAKE_ARGS:-}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA_CMAKE_ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR"
JOBS=$(nproc 2>/dev/null || echo 4)
cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS"
