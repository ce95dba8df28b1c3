#!/bin/sh
# Adverts on the real executable, headless, with the simulated networks scripted from the
# command line and the console:
#   1. --ads local:A=finished: a lost round's revival offer shows the advert and the round
#      starts again
#   2. A scripted to fail to show with no event (by the console's "ads" command): the revival
#      offer's advert never ends by itself, the manager ends it after its watchdog time and the
#      results open
#   3. network A scripted to fail to show and say so: a locked song's unlock ends at once, with
#      the no-advert toast, no overlay left over the catalogue and nothing counted
#   4. --ads local: one song lost seven times, every revival offer taken: the round's scene
#      loads six times (the song and five revivals), then the sixth loss opens the results
#      directly; the information line read mid-round has the round's format
#   5. no adverts: a locked song's unlock shows the no-advert toast and counts nothing; then the
#      console's "share" writes Tapfall.png in the data folder and the share is logged
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

walk=ads_walk strict=1
. "$here/walk_run.sh"
fail() { echo "run $1: $2"; cat "$dir/$1.out"; tail -30 "$dir/$1.err"; exit 1; }

run revive "$dir/revive" --scene Game --ads local:A=finished
grep -q "network A shows a simulated rewarded video" "$dir/revive.err" || fail revive "no simulated advert was shown"
[ "$(grep -c '^scene: Game$' "$dir/revive.out")" -eq 3 ] || fail revive "the round did not start again after the advert"
[ "$(grep -c 'Load file name sunrise_drive' "$dir/revive.err")" -ge 2 ] || fail revive "the same song did not start again"

run silent "$dir/silent" --scene Game --ads local:A=finished
grep -q "failed to show (no event will come)" "$dir/silent.err" || fail silent "the advert did not fail to show"
# 30 s after the press the advert is still up (the offer waits for it); by 42 s the watchdog has
# ended it and the results are open.
grep -q "the advert on screen never reported its end" "$dir/silent.err" || fail silent "the watchdog did not end the advert"
[ "$(grep -c '^button .*/GameResult/ResultScreen/Panel/ResultButton ' "$dir/silent.out")" -eq 1 ] ||
  fail silent "the results were not open at 42 s only"
[ "$(grep -c '^scene: Game$' "$dir/silent.out")" -eq 2 ] || fail silent "a failed advert started the round again"

run revive_cap "$dir/revive_cap" --scene Game --ads local
[ "$(grep -c 'Load file name sunrise_drive' "$dir/revive_cap.err")" -eq 6 ] ||
  fail revive_cap "the song's round did not load six times"
# The first line is the one --scene Game loads; the cli's reload and the five revivals follow.
[ "$(grep -c '^scene: Game$' "$dir/revive_cap.out")" -eq 7 ] || fail revive_cap "the round's scene did not load six times"
[ "$(grep -c '^active RevivalDialog 1$' "$dir/revive_cap.out")" -eq 5 ] || fail revive_cap "not five offers"
grep -qx "active RevivalDialog 0" "$dir/revive_cap.out" || fail revive_cap "a sixth revival was offered"
grep -qx "active ResultScreen 1" "$dir/revive_cap.out" || fail revive_cap "the sixth loss did not open the results"
[ "$(grep -c "network A shows a simulated rewarded video" "$dir/revive_cap.err")" -eq 5 ] ||
  fail revive_cap "not five adverts"
grep -qx 'text TextInfo "Lio Vant | Sunrise Drive' "$dir/revive_cap.out" || fail revive_cap "no information line"
grep -qxE ' Score:[0-9][0-9,]* \| Misses:[1-9][0-9]* \| Accuracy:[0-9]+(\.[0-9][0-9]?)?%"' "$dir/revive_cap.out" ||
  fail revive_cap "the information line's second line is not \" Score:N | Misses:N | Accuracy:N%\""

mkdir "$dir/none"
printf 'wait-scene Main 10\nwait 1\npress Enter\nwait-scene Game 10\n' | "$tapfall" --headless --console --data-dir "$dir/none" >/dev/null 2>&1
run none "$dir/none"
grep -q "Toast: No ads! Please try again later!" "$dir/none.err" || fail none "no toast"
grep -qx "stored ads_song_sunrise_drive (none)" "$dir/none.out" || fail none "a video was counted"
[ -s "$dir/none/Tapfall.png" ] || fail none "no screenshot was written for the share"
grep -q "share: \"Come play this piano game : Perfect\" with $dir/none/Tapfall.png" "$dir/none.err" || fail none "the share was not handed over"
mkdir "$dir/failshow"
printf 'wait-scene Main 10\nwait 1\npress Enter\nwait-scene Game 10\n' | "$tapfall" --headless --console --data-dir "$dir/failshow" >/dev/null 2>&1
run failshow "$dir/failshow" --ads local:A=fail-to-show
grep -q "network A: the rewarded video failed to show$" "$dir/failshow.err" || fail failshow "the video did not fail to show"
grep -q "Toast: No ads! Please try again later!" "$dir/failshow.err" || fail failshow "no toast"
grep -qx "active AlphaLoadingCanvas 0" "$dir/failshow.out" || fail failshow "the loading overlay is still up half a second later"
grep -qx "LevelSelect" "$dir/failshow.out" || fail failshow "the catalogue did not stay"
grep -qx "stored ads_song_sunrise_drive (none)" "$dir/failshow.out" || fail failshow "a video was counted"

echo "ads walk: all steps passed"
