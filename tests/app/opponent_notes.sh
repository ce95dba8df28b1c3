#!/bin/sh
# The opponent-notes switch of the catalogue, on the real executable, headless:
#   1. on a folder that has launched once, the switch in the catalogue's header turns the
#      setting off, and the setting is stored at once
#   2. a round of a song with opponent parts on that folder places the opponent's boxes but
#      draws none of them
#   3. the same round on a fresh folder (the setting on by default) draws them
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

walk=opponent_notes strict=1
. "$here/walk_run.sh"
fail() { echo "run $1: $2"; cat "$dir/$1.out"; tail -30 "$dir/$1.err"; exit 1; }

mkdir "$dir/off" "$dir/on"
run first "$dir/off"
run switch "$dir/off"
grep -qx 'text OpponentNotesText "Rival: On"' "$dir/switch.out" || fail switch "the switch did not start on"
grep -qx 'text OpponentNotesText "Rival: Off"' "$dir/switch.out" || fail switch "the switch did not turn off"
grep -qx 'stored isDisplayOpNote 0' "$dir/switch.out" || fail switch "the setting was not stored"

counts() {  # counts NAME: "OPPONENT SHOWN" from the run's boxes line
  sed -n 's/^boxes player [0-9]* opponent \([0-9]*\) opponent-shown \([0-9]*\)$/\1 \2/p' "$dir/$1.out"
}
run round "$dir/off" --scene Game
set -- $(counts round)
[ "${1:-0}" -gt 0 ] || fail round "the round placed no opponent box to hide"
[ "$2" -eq 0 ] || fail round "the opponent's boxes are drawn with the setting off"

cp "$dir/round.out" "$dir/round_off.out"
run round "$dir/on" --scene Game
set -- $(counts round)
[ "${1:-0}" -gt 0 ] && [ "$2" -eq "$1" ] || fail round "with the setting on the opponent's boxes are not all drawn"
echo "opponent notes: all steps passed"
