#!/bin/sh
# A story round's dialogue on the real executable, headless: the first launch's round, then "cw 1"
# reloads the round on week 1's first song in story mode, whose dialogue types before the notes.
# Taps finish a line being typed, type the next, and a tap while the last line types ends the
# dialogue at once; the notes come after it. It runs once for each dialogue text of the folder
# given (each one put in place of the song's own): one ending in a line feed, one with CRLF
# ends, and one with malformed and empty lines and no line feed at the end.
set -eu
tapfall="$1"
here="$2"
assets="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

for fixture in lf crlf malformed; do
  # A copy of the game's own resources (the game reads no linked file), with this dialogue in
  # place of the song's.
  mkdir -p "$dir/$fixture/data"
  cp -R "$assets" "$dir/$fixture/assets"
  cp "$here/dialogue/$fixture.txt" "$dir/$fixture/assets/maps/sunrise_driveDialogue.txt"
  out="$dir/$fixture/out.txt"
  status=0
  "$tapfall" --headless --console --data-dir "$dir/$fixture/data" --assets-dir "$dir/$fixture/assets" \
    <"$here/dialogue_walk.txt" >"$out" 2>"$dir/$fixture/err.txt" || status=$?
  fail() { echo "$fixture: $1"; cat "$out"; tail -20 "$dir/$fixture/err.txt"; exit 1; }
  [ "$status" -eq 0 ] || fail "tapfall ended with status $status"
  if grep -q "^ERROR console" "$dir/$fixture/err.txt"; then fail "a step failed"; fi
  # The walk's answers, in order.
  got=$(grep -E '^(active|text) ' "$out")
  first='You tapped in early, so let us see if you can keep it up.'
  typing=$(echo "$got" | sed -n 2p)
  want_rest="text DialogueText \"$first\"
text DialogueText \"Watch the arrows, not me.\"
active BoxSquare 0
active Dialogue 0
active Dialogue 0"
  [ "$(echo "$got" | sed -n 1p)" = "active Dialogue 1" ] || fail "the dialogue did not show"
  grep -q '^button [^ ]*/DialogueBox "Next line" ' "$out" || fail "the dialogue box has no name in buttons"
  # Mid-typing: a true beginning of the first line, not all of it.
  case "$typing" in
    "text DialogueText \"$first\"") fail "the first line was not typing: $typing" ;;
    "text DialogueText \""*) ;;
    *) fail "no text while typing: $typing" ;;
  esac
  prefix=${typing#text DialogueText \"}
  prefix=${prefix%\"}
  case "$first" in "$prefix"*) ;; *) fail "not the start of the first line: $typing" ;; esac
  [ "$(echo "$got" | sed -n 3,7p)" = "$want_rest" ] || fail "the steps went otherwise:
$got"
  boxes=$(echo "$got" | sed -n 8p | cut -d' ' -f3)
  [ "$boxes" -gt 0 ] || fail "no notes came after the dialogue"
  echo "$fixture: ok"
done
