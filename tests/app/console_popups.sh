#!/bin/sh
# Two popups opened from a console script on "Main": the back key closes the top one (the
# message window) and leaves the yes/no window open under it.
set -eu
tapfall="$1"
script="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tapfall" --headless --console --data-dir "$dir" <"$script" >"$dir/out.txt" 2>"$dir/err.txt"
cat "$dir/out.txt"
# Before the back press the message window is on top; after it only the yes/no window's buttons.
before=$(sed -n '/^button /p' "$dir/out.txt" | grep -c 'SimpleMessagePopupWindow' || true)
after=$(awk '/^button /{n++} END{print n+0}' "$dir/out.txt")
grep -q 'SimpleMessagePopupWindow/Window/OK "OK"' "$dir/out.txt" || { echo "the message window never showed"; exit 1; }
last=$(tail -n 3 "$dir/out.txt")
echo "$last" | grep -q 'YesNoPopupWindow/Window/Yes' || { echo "the yes/no window is not clickable after back"; exit 1; }
if echo "$last" | grep -q 'SimpleMessagePopupWindow'; then echo "back did not close the message window"; exit 1; fi
[ "$before" -ge 1 ] && [ "$after" -ge 3 ]
