#!/bin/sh
# The ball store on the real executable, headless: opened from mode selection, a ball is bought
# with diamonds and chosen, a dearer one is refused, an owned one is chosen again free of
# charge, the back key closes the store, and a relaunch finds the ball and the diamonds stored.
set -eu
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

walk=ball_store strict=1
. "$here/walk_run.sh"
fail() { echo "run $1: $2"; cat "$dir/$1.out"; tail -30 "$dir/$1.err"; exit 1; }
cell() {  # cell RUN N: the label of ball N's cell in the run's buttons
  sed -n "s|^button [^ ]*/Balls/BallSelected$2 \"\([^\"]*\)\" .*|\1|p" "$dir/$1.out"
}

mkdir "$dir/data"
run first "$dir/data"
run buy "$dir/data"
grep -qx 'text Diamonds "50"' "$dir/buy.out" || fail buy "the store does not show the diamonds"
[ "$(grep -c '^button [^ ]*/Balls/BallSelected[0-6] ' "$dir/buy.out")" -eq 7 ] || fail buy "the store does not show seven balls"
[ "$(sed -n 's|^button [^ ]*/Balls/BallSelected[0-6] "[^"]*" \([0-9]* [0-9]*\) .*|\1|p' "$dir/buy.out" | sort -u | wc -l)" -eq 7 ] ||
  fail buy "the balls are not laid out apart"
[ "$(cell buy 0)" = "Selected" ] || fail buy "ball 0 is not the one in use on a first start"
[ "$(cell buy 2)" = "Locked" ] || fail buy "ball 2 is not for sale"
checks=$(grep '^stored \|^text \|^active \|^ModeSelect$' "$dir/buy.out" | tail -n +2 | tr '\n' ' ')
want="stored num_diamond 10 stored ball_id 2 stored unlock_ball_2 1 stored unlock_ball_5 (none) text Diamonds \"10\" stored num_diamond 10 stored ball_id 2 active BallStore 0 ModeSelect "
[ "$checks" = "$want" ] || fail buy "the checks read: $checks
wanted:          $want"
grep -q "Not enough diamond!" "$dir/buy.err" || fail buy "the dear ball was not refused"

run again "$dir/data"
grep -qx 'text Diamonds "10"' "$dir/again.out" || fail again "the diamonds were not kept"
[ "$(cell again 2)" = "Selected" ] || fail again "the chosen ball was not kept"
echo "ball store: all steps passed"
