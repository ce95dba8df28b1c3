#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (not part of the CMake build or CI):
#   tests/fuzz/build.sh  -> build-fuzz/level_data_fuzz  the note-file loader
#                           build-fuzz/data_file_fuzz   the .dat list reader (catalogue/DataFileCodec)
#   build-fuzz/level_data_fuzz -max_total_time=180 build-fuzz/corpus tests/fuzz/seeds assets/Level
#   build-fuzz/data_file_fuzz -max_total_time=180 build-fuzz/data_file_corpus build-fuzz/data_file_seeds
# The note file's seeds are a few charts of our own and every shipped chart (assets/Level). The .dat seeds are written here, from our
# catalogue by the game's own writer: the lists the game keeps (all and new server ids, saved
# online songs) and an empty one. The corpus folders collect what the fuzzers find.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/build-fuzz}"
mkdir -p "$out/corpus" "$out/data_file_corpus" "$out/data_file_seeds"
CXX="${CXX:-clang++}"
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$root")

"$CXX" "${FLAGS[@]}" -fsanitize=fuzzer \
  "$here/level_data_fuzz.cpp" \
  "$root/chart/LevelData.cpp" "$root/chart/NoteText.cpp" "$root/gameplay/RoundRules.cpp" \
  "$root/engine/fs/files.cpp" "$root/engine/fs/append_file.cpp" "$root/engine/core/app_description.cpp" \
  "$root/engine/log/log.cpp" \
  -lsimdjson -o "$out/level_data_fuzz"
echo "built $out/level_data_fuzz"

DATA_FILE_SOURCES=("$root/catalogue/DataFileCodec.cpp" "$root/catalogue/DataFileCodecRead.cpp"
                   "$root/engine/fs/files.cpp" "$root/engine/fs/append_file.cpp" "$root/engine/core/app_description.cpp" "$root/engine/log/log.cpp")
"$CXX" "${FLAGS[@]}" -fsanitize=fuzzer "$here/data_file_fuzz.cpp" "${DATA_FILE_SOURCES[@]}" -o "$out/data_file_fuzz"
echo "built $out/data_file_fuzz"
"$CXX" "${FLAGS[@]}" "$here/data_file_seeds.cpp" "${DATA_FILE_SOURCES[@]}" -o "$out/data_file_seeds_writer"
"$out/data_file_seeds_writer" "$root/assets/catalogue/song_data.json" "$out/data_file_seeds"
