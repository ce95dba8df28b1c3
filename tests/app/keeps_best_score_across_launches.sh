#!/bin/sh
# Two launches of the real executable on one data folder: the second, worse round must still
# show the first round's best score, so the stored state really lives in the data folder.
set -eu
tapfall="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
first=$("$tapfall" --headless --autoplay --data-dir "$dir" 2>/dev/null | grep '^tapfall: results')
second=$("$tapfall" --headless --autoplay --autoplay-offset 375 --data-dir "$dir" 2>/dev/null | grep '^tapfall: results' || true)
best_first=${first##*: }
best_second=${second##*: }
echo "first:  $first"
echo "second: $second"
[ -n "$best_first" ] && [ "$best_first" = "$best_second" ]
