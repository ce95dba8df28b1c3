#!/usr/bin/env bash
# Makes the songs the reference server serves and the game does not ship (song_plan.SERVER_SONGS)
# into server/sample/songs/: "<id>.json" (the note file of the one-song request) and
# "<id>_Backing.mp3" / "<id>_Vocals.mp3" (the audio of GET /songs/<file>). Needs python3 and lame.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../server/sample/songs}"
ids="copper_sky glow_runner night_ferry"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$here/make_songs.py" --out "$tmp" $ids
python3 "$here/make_charts.py" --check --out "$tmp" $ids
mkdir -p "$out"
for id in $ids; do
  cp "$tmp/Level/$id.json" "$out/$id.json"
  cp "$tmp/MusicData/${id}_Backing.mp3" "$tmp/MusicData/${id}_Vocals.mp3" "$out/"
done
