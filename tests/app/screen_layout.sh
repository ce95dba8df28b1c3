#!/bin/sh
# Every screen laid out at four window sizes (720x1280, 1080x2340, 768x1024, 1280x720) as a
# player meets them: home, a round mid-song (autoplayed), its pause panel and
# its results after a win, mode selection, the week panel, the ball store with a ball bought, the
# new-song popup, the catalogue's four tabs (open, locked and online rows), the help panel; then,
# on a second launch, a round lost with its revival offer and its results after the loss. Each
# screen's layout (the console's layout command) goes through layout_check.awk, which names what
# a player would see wrong: texts out of or onto the edges of their buttons and panels, buttons
# out of their panels or the window, overlapping buttons, texts run together, a falling box over
# the round's information line, judgement or health bar, a ball without its caption. Every fault
# of every size is listed before the test fails. (The loading screen passes too quickly for a
# script, and a download's overlay lasts as long as the download: tests/ui lays both out.)
#
#   screen_layout.sh TAPFALL HERE [SHOTS]   with SHOTS, the screenshots are kept in SHOTS/WxH/
#   WINDOWED=1 xvfb-run -s "-screen 0 1280x2400x24" screen_layout.sh ...   the same in a window
set -eu
. "$2/four_sizes.sh"

walk() {  # walk SIZE NAME [flags...]: plays screen_layout_NAME.txt at SIZE on the size's data folder
  size="$1"; name="$2"; shift 2
  sed "s#SHOTS#$shots/$size#" "$here/screen_layout_$name.txt" >"$dir/$size-$name.txt"
  status=0
  "$tapfall" $mode --console --window "$size" --data-dir "$dir/data-$size" "$@" <"$dir/$size-$name.txt" \
    >"$dir/$size-$name.out" 2>"$dir/$size-$name.err" || status=$?
  if [ "$status" -ne 0 ] || grep -q "^ERROR console" "$dir/$size-$name.err"; then
    echo "$size $name: the walk failed (status $status)"
    grep "^ERROR" "$dir/$size-$name.err" || tail -20 "$dir/$size-$name.err"
    exit 1
  fi
  expected=$(grep -c '^screenshot ' "$here/screen_layout_$name.txt")
  [ "$(grep -c '^screenshot ' "$dir/$size-$name.out")" -eq "$expected" ] || { echo "$size $name: a screenshot is missing"; exit 1; }
}

failed=0
for size in $sizes; do
  mkdir -p "$shots/$size" "$dir/data-$size"
  walk "$size" round --autoplay --scene Loading
  walk "$size" loss
  for name in round loss; do
    awk -v size="$size" -f "$here/layout_check.awk" "$dir/$size-$name.out" || failed=1
  done
done
[ "$failed" -eq 0 ] || { echo "faults in the layout (above)"; exit 1; }
echo "every screen laid out cleanly at: $sizes"
