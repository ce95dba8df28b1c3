#!/bin/sh
# The banner areas on the real executable, headless, in a 720x1280 window, with the simulated
# network's banner (--ads local:A.banner=finished): a strip 720 x 50/320 = 112.5 pixels tall at
# the bottom. With it, no control of a lost round's revival offer and results, mode selection,
# the week panel or the catalogue has its centre under the strip; the results panel sits half the
# strip higher than without it, and the catalogue still shows song rows; once adverts are removed
# the catalogue comes down (its links sit 112 pixels lower and a fourth row's button shows).
# Without a banner the screens stay where they are. The catalogue's links, under its list, open
# their pages and the leaderboard.
#
#   banner_walk.sh TAPFALL HERE [SHOTS]   with SHOTS, the screenshots are kept in SHOTS/<run>/
#   WINDOWED=1 xvfb-run -s "-screen 0 1280x2400x24" banner_walk.sh ...   the same in a window
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shots="${3:-$dir/shots}"
strip_top=1167  # 1280 - 112.5, rounded down
mode=--headless
[ "${WINDOWED:-0}" = 1 ] && mode=

walk() {  # walk NAME WALK DATA [flags...]
  name="$1"; file="$2"; data="$3"; shift 3
  sed "s#SHOTS#$shots/$name#" "$here/banner_walk_$file.txt" >"$dir/$name.txt"
  mkdir -p "$shots/$name"
  status=0
  "$tapfall" $mode --console --window 720x1280 --data-dir "$data" "$@" <"$dir/$name.txt" \
    >"$dir/$name.out" 2>"$dir/$name.err" || status=$?
  if [ "$status" -ne 0 ] || grep -q "^ERROR console" "$dir/$name.err"; then
    echo "run $name failed (status $status)"; grep "^ERROR" "$dir/$name.err" || tail -20 "$dir/$name.err"; exit 1
  fi
}
# The window y of the control at the end of PATH in the Nth listing (1-based) of NAME's output.
y_of() {
  awk -v n="$3" -v path="$2" '/^screenshot /{k++} k == n && $1 == "button" && $2 ~ ("/" path "$") {print $NF; exit}' "$dir/$1.out"
}
# Controls whose centre lies under the strip, in listings FROM to TO of NAME's output.
under_strip() {
  awk -v from="$2" -v to="$3" -v top="$strip_top" '/^screenshot /{k++} k >= from && k <= to && $1 == "button" && $NF > top' "$dir/$1.out"
}

mkdir "$dir/banner" "$dir/plain" "$dir/first-banner" "$dir/first-plain"
# A lost round: its revival offer, then the results, which come with the banner.
walk results-banner results "$dir/first-banner" --scene Game --ads local:A.banner=finished
walk results-plain results "$dir/first-plain" --scene Game
bad=$(under_strip results-banner 1 2)
[ -z "$bad" ] || { echo "round: controls under the banner:"; echo "$bad"; exit 1; }
# The banner comes once the offer is turned down (the round is over then): the results panel is
# centred in what the strip leaves, half the strip higher than without it.
lifted=$(y_of results-banner ResultButton 2)
plain=$(y_of results-plain ResultButton 2)
[ -n "$lifted" ] && [ -n "$plain" ] || { echo "round: no results"; cat "$dir/results-banner.out"; exit 1; }
[ $((plain - lifted)) -ge 50 ] && [ $((plain - lifted)) -le 62 ] ||
  { echo "round: the results button at $lifted with the banner, $plain without"; exit 1; }
# A launch through the home screen, so the menus' walk opens on mode selection (the very first
# one goes into the tutorial).
printf 'wait-scene Main 10\nwait 1\nquit\n' >"$dir/first.txt"
for data in first-banner first-plain; do
  "$tapfall" --headless --console --data-dir "$dir/$data" <"$dir/first.txt" >/dev/null 2>&1
done

# The menus, on the folders that have launched once.
walk banner menus "$dir/first-banner" --ads local:A.banner=finished
walk plain menus "$dir/first-plain"
bad=$(under_strip banner 1 4)
[ -z "$bad" ] || { echo "menus: controls under the banner:"; echo "$bad"; exit 1; }
grep -q '^button .*/SongRow/.*/Favourite_sunrise_drive ' "$dir/banner.out" || { echo "the catalogue shows no rows"; exit 1; }
# Adverts removed: stored, the strip goes and the catalogue comes down by its height.
grep -qx 'stored remove_ads 1' "$dir/banner.out" || { echo "remove-ads was not stored"; exit 1; }
with=$(y_of banner Leaderboard 4)
without=$(y_of banner Leaderboard 5)
[ $((without - with)) -ge 111 ] && [ $((without - with)) -le 114 ] ||
  { echo "catalogue: the links at $with with the banner, $without with adverts removed"; exit 1; }
[ "$(y_of plain Leaderboard 4)" = "$without" ] || { echo "catalogue: the links do not come back where they are without a banner"; exit 1; }
awk '/^screenshot /{k++} k == 5 && $1 == "button" && $2 ~ /Unlock_neon_tide$/ {found=1} END {exit !found}' "$dir/banner.out" ||
  { echo "catalogue: the fourth row did not come into view once the banner went"; exit 1; }
# Without a banner nothing is lifted on mode selection either.
[ "$(y_of plain FreePlay 1)" -gt "$(y_of banner FreePlay 1)" ] || { echo "mode selection is not lifted by the banner"; exit 1; }
# The catalogue's links go through the URL opener (logged here); the leaderboard signs in first.
[ "$(grep -c 'open url: https://tapfall.example/support ' "$dir/banner.err")" -eq 2 ] ||
  { echo "the store and support links did not both open the support page"; grep "open url" "$dir/banner.err"; exit 1; }
grep -q 'open url: https://play.google.com/store/apps/dev?id=' "$dir/banner.err" ||
  { echo "the developer page did not open"; grep "open url" "$dir/banner.err"; exit 1; }
grep -q 'Unable connect to google play service, will connect again' "$dir/banner.err" &&
  grep -q 'game-services: leaderboard shown' "$dir/banner.err" || { echo "the leaderboard did not show"; exit 1; }
echo "no control under the banner; the screens come down when it goes"
