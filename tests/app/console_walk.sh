#!/bin/sh
# Walks the screens the way a tester's script does: the first scene, "Main", then "Game", with
# wait-scene, buttons and press on the headless game's console. Every step must show in the
# output, and the run must end well once the script is over.
set -eu
tapfall="$1"
script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
"$tapfall" --headless --console --data-dir "$dir" <"$script" >"$dir/out.txt" 2>"$dir/err.txt" || status=$?
cat "$dir/out.txt"
if [ "$status" -ne 0 ]; then
  echo "tapfall ended with status $status"
  cat "$dir/err.txt"
  exit 1
fi
expect() {
  grep -qx -- "$1" "$dir/out.txt" || { echo "missing line: $1"; cat "$dir/err.txt"; exit 1; }
}
expect "scene: Loading"
expect "scene: Main"
expect 'button .*/Enter "Play" [0-9]* [0-9]* @ [0-9]* [0-9]*'
expect "scene: Game"
expect "Game"
# The scene changes came in this order.
order=$(grep '^scene: ' "$dir/out.txt" | head -3 | tr '\n' ' ')
[ "$order" = "scene: Loading scene: Main scene: Game " ] || { echo "scene order: $order"; exit 1; }
