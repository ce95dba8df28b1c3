#!/bin/sh
# The round's test driver through the console: on the first launch's round, show-obj pops the
# pause button to three times its size (the layout 0.1 s later) and back (0.3 s after that).
set -eu
tapfall="$1"
script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
"$tapfall" --headless --console --data-dir "$dir" <"$script" >"$dir/out.txt" 2>"$dir/err.txt" || status=$?
if [ "$status" -ne 0 ] || grep -q "^ERROR console" "$dir/err.txt"; then
  echo "tapfall ended with status $status"; cat "$dir/out.txt"; grep "^ERROR" "$dir/err.txt" || true
  exit 1
fi
sizes=$(grep '^rect Canvas/SafeArea/GameUI/PauseButton button ' "$dir/out.txt" | awk '{print $6 "x" $7}' | tr '\n' ' ')
set -- $sizes
[ $# -eq 3 ] || { echo "pause button sizes: $sizes"; exit 1; }
before=${1%x*}; popped=${2%x*}; after=${3%x*}
# At its peak, give or take the frame the layout falls on.
[ $((popped * 10)) -ge $((before * 28)) ] && [ "$popped" -le $((before * 3)) ] ||
  { echo "popped to $popped, not three times $before"; exit 1; }
[ "$after" -eq "$before" ] || { echo "back to $after, not $before"; exit 1; }
echo "pause button: $sizes"
