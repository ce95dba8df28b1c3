#!/bin/sh
# The catalogue's search on the real executable, headless: the console's "type" types into the
# field, Search lists the matches, and the field keeps the focus, so a second query is typed
# and searched at once, without pressing the field again.
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

walk=search_focus strict=1
. "$here/walk_run.sh"
fail() { echo "run $1: $2"; cat "$dir/$1.out"; tail -30 "$dir/$1.err"; exit 1; }

mkdir "$dir/data"
run first "$dir/data"
run search "$dir/data"
# The controls after each search; "scene" ends each list.
awk -v out="$dir/list" '/^button /{print > (out (n+0))} /^LevelSelect$/{n++}' "$dir/search.out"
first="$dir/list0" second="$dir/list1"
[ -f "$first" ] && [ -f "$second" ] || fail search "the search printed no controls twice"
grep -q '/SearchField "Mi" ' "$first" || fail search "the field does not show what was typed"
grep -q '/Play_tutorial ' "$first" || fail search "\"Mi\" did not find the tutorial (its singer)"
grep -q '/Unlock_midnight_market ' "$first" || fail search "\"Mi\" did not find Midnight Market"
grep -q '/SearchField "Mid" ' "$second" || fail search "the second query was not typed into the field"
grep -q '/Unlock_midnight_market ' "$second" || fail search "\"Mid\" did not find Midnight Market"
if grep -q '/Play_tutorial ' "$second"; then fail search "the second query was not searched"; fi
echo "search: all steps passed"
