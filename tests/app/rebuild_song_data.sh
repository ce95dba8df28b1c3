#!/bin/sh
# The authoring command: the shipped catalogue is its own rebuild, byte for byte; a chart renamed
# without its catalogue entry is reported and the rebuilt file takes the chart's name; a missing
# chart writes nothing and fails.
set -eu
tapfall="$1"
assets="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$tapfall" --rebuild-song-data "$dir/shipped.json" 2>/dev/null
cmp "$assets/catalogue/song_data.json" "$dir/shipped.json"

mkdir "$dir/assets"
cp -r "$assets/catalogue" "$assets/Level" "$dir/assets/"
sed 's/"songName": *"Neon Tide"/"songName": "Neon Tied"/' "$assets/Level/neon_tide.json" > "$dir/assets/Level/neon_tide.json"
out=$("$tapfall" --assets-dir "$dir/assets" --rebuild-song-data "$dir/renamed.json" 2>/dev/null)
echo "$out"
echo "$out" | grep -q 'catalogue differs: neon_tide: songName "Neon Tide" in the catalogue, "Neon Tied" in its chart'
grep -q '"songName": "Neon Tied"' "$dir/renamed.json"
[ "$(grep -c '"songName"' "$dir/renamed.json")" = "$(grep -c '"songName"' "$assets/catalogue/song_data.json")" ]

rm "$dir/assets/Level/paper_lanterns.json"
if "$tapfall" --assets-dir "$dir/assets" --rebuild-song-data "$dir/broken.json" 2>/dev/null; then
  echo "a rebuild with a chart missing succeeded"
  exit 1
fi
[ ! -e "$dir/broken.json" ]
