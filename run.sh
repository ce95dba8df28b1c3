#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game: the loading screen and the
# home screen in a window where a display exists (mouse, or D F J K in a round), otherwise a
# headless round played by the autoplay driver, which prints its result. Extra arguments go to
# tapfall.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_BUILD_TESTS=OFF -DTAPFALL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --target tapfall
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/app/tapfall" "$@"
else
  exec "$BUILD_DIR/app/tapfall" --headless --autoplay "$@"
fi
