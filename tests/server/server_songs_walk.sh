#!/bin/sh
# Songs from the reference server reach the player, on the real game headless: the catalogue
# lists the server's song on "All" and "New" and the online songs on "Online"; a tap downloads
# what the song lacks, the round is played (autoplay) to its results and the best score is kept;
# the data folder then holds the note file and both audio tracks. With the server gone, the next
# launch on that folder plays the same songs again without downloading anything.
set -eu
tapfall="$1"
server="$2"
sample="$3"
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
. "$(dirname "$0")/server_start.sh"
cleanup() {
  stop_server
  rm -rf "$dir"
}
trap cleanup EXIT

start_server server
backend="--backend-url http://127.0.0.1:$port"

run() {  # run NAME [flags...]: plays $here/server_songs_NAME.txt on the game's console
  name="$1"; shift
  status=0
  "$tapfall" --headless --console --data-dir "$dir/game" "$@" <"$here/server_songs_$name.txt" >"$dir/$name.out" 2>"$dir/$name.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "run $name: tapfall ended with status $status"; cat "$dir/$name.out"; tail -30 "$dir/$name.err"; exit 1
  fi
  if grep -q "^ERROR console" "$dir/$name.err"; then echo "run $name: a step failed"; grep "^ERROR" "$dir/$name.err"; exit 1; fi
}
expect() {  # expect NAME PATTERN: a whole line of NAME's output
  grep -qx -- "$2" "$dir/$1.out" || { echo "run $1: missing line: $2"; cat "$dir/$1.out"; tail -30 "$dir/$1.err"; exit 1; }
}
logged() {
  grep -q -- "$2" "$dir/$1.err" || { echo "run $1: not in the log: $2"; tail -30 "$dir/$1.err"; exit 1; }
}
played() {  # played NAME ID: the autoplayed round of ID reached its results with a score
  expect "$1" "tapfall: autoplay song $2 (normal): .* | score [1-9][0-9]* | .*"
  expect "$1" "tapfall: results | stars [0-9] | score [1-9][0-9]* | .*"
}
has_files() {  # has_files ID: its note file and both tracks are in the data folder, nothing half-done
  for f in "$1.json" "MusicData/$1_Backing.mp3" "MusicData/$1_Vocals.mp3"; do
    [ -s "$dir/game/$f" ] || { echo "the data folder lacks $f"; ls -R "$dir/game"; exit 1; }
    cmp -s "$dir/game/$f" "$sample/songs/$(basename "$f")" || { echo "$f differs from the server's"; exit 1; }
  done
  if find "$dir/game" -name '*.download' | grep -q .; then echo "a temporary download was left behind"; exit 1; fi
}
row='button [^ ]*/SongRow/Face'

# A first launch goes into the tutorial; the catalogue is reached from the second one on.
run first
# A tall phone's window, so the list shows the fourth row (the server's song) above the house banner.
run online --autoplay --scene Loading --window 720x1600 $backend
expect online "$row/Unlock_copper_sky \"x[0-9]*\" .*"
[ "$(grep -c "^$row/Unlock_copper_sky " "$dir/online.out")" -eq 2 ] || { echo "copper_sky is not on both All and New"; exit 1; }
expect online "$row/Play_glow_runner \"Play [^\"]*\" .*"
expect online "$row/Unlock_night_ferry \"x2\" .*"
logged online "Toast: Cần mạng để chơi bài hát trong khu vực này !!!"
logged online "SongDownloader: Downloaded song glow_runner"
played online glow_runner
has_files glow_runner

# The server's song is locked; each watched advert lets it be played once: it is downloaded first.
# (Each run first dismisses the new-song popup for the song the previous round's stars opened.)
run server --autoplay --ads local --scene Loading --window 720x1600 $backend
logged server "SongDownloader: Downloaded song copper_sky"
played server copper_sky
has_files copper_sky

stop_server
run again --autoplay --ads local --scene Loading --window 720x1600 $backend
expect again "stored high_score_glow_runner [1-9][0-9]*"
expect again "stored high_score_copper_sky [1-9][0-9]*"
# Still locked (one of its adverts watched): another advert plays it again.
expect again "$row/Unlock_copper_sky \"x[0-9]*\" .*"
played again copper_sky
if grep -q "SongDownloader" "$dir/again.err"; then echo "the second launch downloaded again"; grep SongDownloader "$dir/again.err"; exit 1; fi
echo "server songs on port $port: listed, downloaded, played; played again offline without a download"
