#!/usr/bin/env bash
# Formats every tracked C++ source with the tree's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs "${CLANG_FORMAT:-clang-format}" --style="file:$PWD/.clang-format" -i
