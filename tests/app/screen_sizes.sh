#!/bin/sh
# The screens at four window sizes: 720x1280 (the 9:16 phone), 1080x2340 (a tall phone),
# 768x1024 (a tablet) and 1280x720 (a desktop window). One console walk (screen_sizes.txt) takes
# Home, the round, its results, mode selection, the week panel, the ball store and the catalogue
# at each size.
# Every control's centre in window pixels (the "@ X Y" of buttons) lies inside the window, and
# every control the 9:16 phone can reach is reachable at every other size too; every control has
# a name in buttons.
#
#   screen_sizes.sh TAPFALL HERE [SHOTS]   with SHOTS, the screenshots are kept in SHOTS/WxH/
#   WINDOWED=1 xvfb-run -s "-screen 0 1280x2400x24" screen_sizes.sh ...   the same in a window
set -eu
. "$2/four_sizes.sh"

for size in $sizes; do
  mkdir -p "$shots/$size" "$dir/data-$size"
  sed "s#SHOTS#$shots/$size#" "$here/screen_sizes.txt" >"$dir/walk-$size.txt"
  status=0
  "$tapfall" $mode --console --window "$size" --data-dir "$dir/data-$size" <"$dir/walk-$size.txt" \
    >"$dir/$size.out" 2>"$dir/$size.err" || status=$?
  if [ "$status" -ne 0 ] || grep -q "^ERROR console" "$dir/$size.err"; then
    echo "$size: the walk failed (status $status)"; grep "^ERROR" "$dir/$size.err" || tail -20 "$dir/$size.err"; exit 1
  fi
  [ "$(grep -c '^screenshot ' "$dir/$size.out")" -eq 7 ] || { echo "$size: a screenshot is missing"; exit 1; }
  w=${size%x*}
  h=${size#*x}
  # "button PATH "LABEL" X Y @ WX WY": the last two fields are the centre in window pixels.
  # Every control has a name a script (and a screen reader) can use.
  unnamed=$(grep '^button [^ ]* "" ' "$dir/$size.out" || true)
  [ -z "$unnamed" ] || { echo "$size: controls without a name:"; echo "$unnamed"; exit 1; }
  outside=$(awk -v w="$w" -v h="$h" '/^button / && ($(NF-2) != "@" || $(NF-1) < 0 || $(NF-1) > w || $NF < 0 || $NF > h)' "$dir/$size.out")
  [ -z "$outside" ] || { echo "$size: controls outside the window:"; echo "$outside"; exit 1; }
  # Each screen's controls by path and label, the screen named by the scene and screenshot before it.
  # The rating prompt comes over the results on a one-in-three draw of each run's own seed, so
  # its buttons are left out of the comparison (the checks above still hold them to the window).
  awk '/^screenshot /{shot=$2; sub(".*/", "", shot)} /^button /{sub(" -?[0-9]+ -?[0-9]+ @ -?[0-9]+ -?[0-9]+$", ""); print shot " " $0}' \
    "$dir/$size.out" | grep -v ' button [^ ]*/RatePopup/' | sort -u >"$dir/$size.controls"
done

[ "$(wc -l <"$dir/720x1280.controls")" -ge 20 ] || { echo "too few controls were listed"; cat "$dir/720x1280.out"; exit 1; }
for size in $sizes; do
  missing=$(comm -23 "$dir/720x1280.controls" "$dir/$size.controls")
  [ -z "$missing" ] || { echo "$size: out of reach (reachable at 720x1280):"; echo "$missing"; exit 1; }
done
echo "every control inside the window at: $sizes"
