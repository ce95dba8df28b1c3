#!/bin/sh
# The back key with popups open, on the real executable, headless: on mode selection two popup
# windows and then the week panel close one press at a time while the screen stays; on the
# catalogue the help panel closes and the game goes on; with nothing open, back leaves mode
# selection for the home screen.
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

walk=back_popups strict=1
. "$here/walk_run.sh"
fail() { echo "run $1: $2"; cat "$dir/$1.out"; tail -30 "$dir/$1.err"; exit 1; }

mkdir "$dir/data"
run first "$dir/data"
run mode "$dir/data"
out="$dir/mode.out"
# What each check printed, in order.
checks=$(grep -v '^button \|^scene: \|^screenshot \|^tapfall: ' "$out" | tr '\n' ' ')
want="ModeSelect active YesNoPopupWindow 0 ModeSelect active WeekPanel 0 active TutorialPanel 1 LevelSelect active TutorialPanel 0 "
[ "$checks" = "$want" ] || fail mode "the checks read: $checks
wanted:          $want"
order=$(grep '^scene: ' "$out" | tr '\n' ' ')
[ "$order" = "scene: Loading scene: Main scene: ModeSelect scene: LevelSelect scene: ModeSelect scene: Home " ] ||
  fail mode "scene order: $order"
echo "back key: all steps passed"
