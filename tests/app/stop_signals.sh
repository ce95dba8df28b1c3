#!/bin/sh
# SIGTERM and SIGINT end a headless run mid-round as a quit does: the run says so, ends with the
# shell's status for the signal (128 + its number), and closes the store cleanly (no write-ahead
# log left behind), which a second launch then reads.
set -eu
tapfall="$1"
dir=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  exec 3>&- 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

# Waits until file holds a line matching pattern, for at most 30 s.
wait_for_line() {
  for _ in $(seq 1 600); do
    grep -q "$2" "$1" && return 0
    sleep 0.05
  done
  echo "no line matching '$2' in $1:"; cat "$1"; return 1
}

for case in TERM:143 INT:130; do
  signal=${case%%:*}
  expected=${case##*:}
  game="$dir/$signal"
  mkdir -p "$game"
  mkfifo "$dir/input"
  # The input stays open, so the run goes on until it is signalled; the round is paused, so it
  # is still under way when the signal comes. A background job of a script starts with Ctrl-C
  # ignored, which the game keeps; env gives it the default a terminal's job has.
  env --default-signal=INT "$tapfall" --headless --console --scene Game --data-dir "$game" <"$dir/input" >"$dir/out" 2>&1 &
  pid=$!
  exec 3>"$dir/input"
  printf 'wait-scene Game\nwait 2\npress II\nbuttons\n' >&3
  wait_for_line "$dir/out" 'PauseScreen/Panel/ResumeButton'
  kill -s "$signal" "$pid"
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "SIG$signal: the run went on for 30 s after the signal"
    exit 1
  fi
  status=0
  wait "$pid" || status=$?
  pid=""
  exec 3>&-
  rm -f "$dir/input"
  [ "$status" = "$expected" ] || { echo "SIG$signal: exit status $status, not $expected"; cat "$dir/out"; exit 1; }
  grep -q "stopped by SIG$signal; quitting as a quit does" "$dir/out" || { echo "SIG$signal: not said"; cat "$dir/out"; exit 1; }
  grep -q '^tapfall: ran [0-9]* frames of scene Game' "$dir/out" || { echo "SIG$signal: the run did not end"; exit 1; }
  [ ! -e "$game/prefs.db-wal" ] || { echo "SIG$signal: the store was not closed"; ls -l "$game"; exit 1; }
  printf 'stored number_time_play_game\nquit\n' | "$tapfall" --headless --console --data-dir "$game" >"$dir/second" 2>&1
  grep -q '^stored number_time_play_game [12]$' "$dir/second" || { echo "SIG$signal: the store does not read back"; cat "$dir/second"; exit 1; }
  echo "SIG$signal: exit status $status, store closed and read back"
done
