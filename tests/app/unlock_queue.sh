#!/bin/sh
# A song unlocked by a round's stars is announced by the catalogue however the player gets
# there, on the real executable, headless, each step a new launch on one data folder:
#   1. the first launch plays the tutorial to its results and quits there: the next song is
#      unlocked and waits, stored, to be announced
#   2. a relaunch plays story mode first: the announcement still waits
#   3. a relaunch opens the catalogue: the new-song popup shows that song; once dismissed, it
#      is gone from the stored state
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

walk=unlock_queue strict=1
. "$here/walk_run.sh"
fail() { echo "run $1: $2"; cat "$dir/$1.out"; tail -30 "$dir/$1.err"; exit 1; }

mkdir "$dir/data"
run round "$dir/data"
grep -qx "stored unlock_song_sunrise_drive 1" "$dir/round.out" || fail round "the tutorial's stars did not unlock the next song"
grep -qx "stored unannounced_unlock_songs sunrise_drive" "$dir/round.out" || fail round "the unlock does not wait to be announced"
if grep -q "unlockSongID :: " "$dir/round.err"; then fail round "something announced the song already"; fi
run story "$dir/data"
grep -qx "stored unannounced_unlock_songs sunrise_drive" "$dir/story.out" || fail story "story mode lost the announcement"
run catalogue "$dir/data"
grep -q "unlockSongID :: sunrise_drive" "$dir/catalogue.err" || fail catalogue "the catalogue did not announce the song"
checks=$(grep '^active \|^stored ' "$dir/catalogue.out" | tr '\n' ' ')
want="active NewSongPopup 1 stored unannounced_unlock_songs sunrise_drive active NewSongPopup 0 stored unannounced_unlock_songs (none) "
[ "$checks" = "$want" ] || fail catalogue "the checks read: $checks
wanted:          $want"
echo "unlock announcements: all steps passed"
