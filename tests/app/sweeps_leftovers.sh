#!/bin/sh
# A launch on a data folder where killed runs left half-written files: those of processes that
# no longer run are gone afterwards, those of a copy still running (here, this script) are kept,
# and the game's own files are untouched.
set -eu
tapfall="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
sh -c 'exit 0' &
dead=$!
wait "$dead"
live=$$
mkdir -p "$dir/MusicData" "$dir/Level"
for f in ".best.json.tmp-$dead-0" "Level/.song.json.tmp-$dead-7" "MusicData/track.mp3.$dead.download" \
         "MusicData/old.mp3.download" ".other.json.tmp-$live-1" "MusicData/other.mp3.$live.download" \
         "MusicData/track.mp3" "song.json"; do
  printf x > "$dir/$f"
done
"$tapfall" --headless --frames 3 --data-dir "$dir" >/dev/null 2>&1
status=0
for f in ".best.json.tmp-$dead-0" "Level/.song.json.tmp-$dead-7" "MusicData/track.mp3.$dead.download" \
         "MusicData/old.mp3.download"; do
  if [ -e "$dir/$f" ]; then echo "left behind: $f"; status=1; fi
done
for f in ".other.json.tmp-$live-1" "MusicData/other.mp3.$live.download" "MusicData/track.mp3" "song.json"; do
  if [ ! -e "$dir/$f" ]; then echo "removed, though it is not a stopped run's: $f"; status=1; fi
done
[ "$status" -eq 0 ] && echo "leftovers of stopped runs swept, a running copy's kept"
exit "$status"
