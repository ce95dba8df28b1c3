#!/usr/bin/env bash
# Rebuilds every audio asset of ours: the songs, their note files, the effects, the menu music
# and the menu melody. Needs python3 and lame (scripts/setup.sh installs lame).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../assets}"
python3 "$here/make_songs.py" --out "$out"
python3 "$here/make_charts.py" --check --out "$out"
python3 "$here/make_sounds.py" --out "$out"
