#!/usr/bin/env bash
# Builds the note-file loader's libFuzzer target with clang (not part of the CMake build or CI).
#   tests/fuzz/build.sh            -> build-fuzz/level_data_fuzz
#   build-fuzz/level_data_fuzz -max_total_time=180 build-fuzz/corpus tests/fuzz/seeds
# The seeds are a few charts of our own; the corpus folder collects what the fuzzer finds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/build-fuzz}"
mkdir -p "$out/corpus"
CXX="${CXX:-clang++}"
"$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" \
  "$here/level_data_fuzz.cpp" \
  "$root/chart/LevelData.cpp" \
  "$root/remote/ImageDownloader.cpp" \
  "$root/engine/fs/files.cpp" \
  "$root/engine/log/log.cpp" \
  -o "$out/level_data_fuzz"
echo "built $out/level_data_fuzz"
