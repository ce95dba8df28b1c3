#!/bin/sh
# The menu road on the real executable, headless, driven by console scripts on fresh data folders:
#   1. first launch: Main -> Game (the tutorial) -> results -> Home -> ModeSelect -> free play ->
#      LevelSelect (the new-song popup for the song the tutorial opened) -> a song's Play -> Game
#      -> back to LevelSelect -> ModeSelect -> the week panel -> start -> Game with week 0's song;
#      then the stored keys
#   2. a restart on that folder: Home leads to ModeSelect, the launch count is 2 and the favourite
#      marked in run 1 is on the favourites tab
#   3. with --ads local on a folder that has launched once: a locked song's unlock button unlocks
#      exactly that song after the advert and starts it
#   4. the same without adverts: the no-advert toast, and nothing stored
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

walk=menu_road
. "$here/walk_run.sh"
expect() {  # expect NAME LINE: LINE (a grep pattern) is a whole line of NAME's output
  grep -qx -- "$2" "$dir/$1.out" || { echo "run $1: missing line: $2"; cat "$dir/$1.out"; tail -20 "$dir/$1.err"; exit 1; }
}
logged() {
  grep -q -- "$2" "$dir/$1.err" || { echo "run $1: not in the log: $2"; exit 1; }
}
no_errors() {
  if grep -q "^ERROR console" "$dir/$1.err"; then echo "run $1: a step failed"; grep "^ERROR" "$dir/$1.err"; exit 1; fi
}

mkdir "$dir/road"
"$tapfall" --headless --console --data-dir "$dir/road" <"$here/menu_road_road.txt" >"$dir/road.out" 2>"$dir/road.err" || {
  echo "run road failed"; cat "$dir/road.out"; tail -20 "$dir/road.err"; exit 1; }
no_errors road
order=$(grep '^scene: ' "$dir/road.out" | tr '\n' ' ')
want="scene: Loading scene: Main scene: Game scene: Home scene: ModeSelect scene: LevelSelect scene: Game scene: LevelSelect scene: ModeSelect scene: Game "
[ "$order" = "$want" ] || { echo "scene order: $order"; echo "wanted:      $want"; exit 1; }
logged road "unlockSongID :: sunrise_drive"
# The story start played week 0's first song.
[ "$(grep -c 'Load file name tutorial' "$dir/road.err")" -ge 3 ] || { echo "the story start did not load the tutorial"; exit 1; }
expect road "stored number_time_play_game 1"
expect road "stored unlock_song_tutorial 1"
expect road "stored unlock_song_sunrise_drive 1"
expect road "stored unlock_song_paper_lanterns (none)"
expect road "stored high_score_star_tutorial 3"
expect road "stored total_number_song_unlock 1"
expect road "stored favorite_song_neon_tide 1"
expect road "stored favorite_song_tutorial (none)"

run restart "$dir/road"
no_errors restart
expect restart "scene: ModeSelect"
expect restart "stored number_time_play_game 2"
expect restart 'button .*/Favourite_neon_tide ".*" [0-9]* [0-9]* @ [0-9]* [0-9]*'
[ "$(grep -c '^button .*/Favourite_' "$dir/restart.out")" -eq 1 ] || { echo "the favourites tab shows other songs"; exit 1; }

mkdir "$dir/ads" "$dir/noads"
run first "$dir/ads"
run first "$dir/noads"
run unlock "$dir/ads" --ads local
no_errors unlock
expect unlock "scene: Game"
expect unlock "stored unlock_song_paper_lanterns 1"
expect unlock "stored ads_song_paper_lanterns 1"
expect unlock "stored unlock_song_sunrise_drive (none)"
expect unlock "stored total_number_song_unlock 1"
logged unlock "Toast: Unlock song success!"
run noads "$dir/noads"
no_errors noads
expect noads "LevelSelect"
expect noads "stored unlock_song_neon_tide (none)"
expect noads "stored ads_song_neon_tide (none)"
logged noads "Toast: No ads! Please try again later!"
echo "menu road: all steps passed"
