#!/usr/bin/env bash
# Fails, naming each place, when a C++ source is not formatted by the tree's .clang-format.
# With no arguments it checks every tracked .cpp and .h; otherwise the files given.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format}
# A missing formatter is a failure, not a pass: the check would otherwise say nothing at all.
if ! command -v "$FORMAT" >/dev/null 2>&1; then
  echo "format: $FORMAT not found; install it (scripts/setup.sh installs clang-format) or set CLANG_FORMAT"
  exit 1
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if ! out=$("$FORMAT" --style="file:$PWD/.clang-format" --dry-run -Werror "${files[@]}" 2>&1); then
  printf '%s\n' "$out" | grep -E 'error:' | sed 's/^/format: /' | head -50
  echo "format: run scripts/format.sh (or $FORMAT -i FILE) and commit the result"
  exit 1
fi
