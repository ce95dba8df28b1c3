#!/bin/sh
# A SIGTERM or SIGINT at any moment of a windowed start (the window and the audio starting, the
# first scene loading, the first frames) ends the run as a quit does: the run says so and ends
# with the shell's status for the signal (128 + its number), never with 0 as a plain window
# close would. The signal goes as soon as the game has a handler for it (before that the
# system's default ends the process, which no program can change), then at later moments.
# And SIGXFSZ is ignored: a write past a file-size limit fails, which the game handles as a full
# disk, instead of the signal killing the game.
#   stop_signals_at_start.sh <tapfall>
set -eu
tapfall="$1"
dir=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
# A window without a display: SDL's own drivers that need none.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# True once process $1 catches signal number $2 (the handler bit in /proc/PID/status's SigCgt).
# Shell built-ins only, so a check takes microseconds: the signal goes right after the first
# handler appears, which before the game installed its own early was SDL's.
catches() {
  # Not before the game is running: the shell's child and env come first under the same number.
  read -r command <"/proc/$1/comm" || return 1
  [ "$command" = tapfall ] || return 1
  mask=""
  while read -r name value; do
    if [ "$name" = "SigCgt:" ]; then mask=$value; break; fi
  done <"/proc/$1/status" || return 1
  [ -n "$mask" ] || return 1
  [ $(( (0x$mask >> ($2 - 1)) & 1 )) = 1 ]
}

failures=0
for case in TERM:15:0 INT:2:0 TERM:15:0.05 TERM:15:0.15 INT:2:0.3 TERM:15:0.6 TERM:15:1.5; do
  signal=${case%%:*}
  rest=${case#*:}
  number=${rest%%:*}
  delay=${rest#*:}
  game="$dir/$signal-$delay"
  mkdir -p "$game"
  # A background job of a script starts with Ctrl-C ignored, which the game keeps; env gives it
  # the default a terminal's job has.
  env --default-signal=INT "$tapfall" --data-dir "$game" >"$dir/out" 2>&1 &
  pid=$!
  caught=no
  tries=0
  while [ "$tries" -lt 2000000 ]; do
    if catches "$pid" "$number" 2>/dev/null; then caught=yes; break; fi
    [ -e "/proc/$pid" ] || break
    tries=$((tries + 1))
  done
  if [ "$caught" = no ]; then
    echo "SIG$signal: the game never caught the signal"; cat "$dir/out"; exit 1
  fi
  [ "$delay" = 0 ] || sleep "$delay"
  kill -s "$signal" "$pid"
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "SIG$signal after ${delay} s: the run went on for 30 s after the signal"; exit 1
  fi
  status=0
  wait "$pid" || status=$?
  pid=""
  expected=$((128 + number))
  if [ "$status" != "$expected" ] || ! grep -q "stopped by SIG$signal; quitting as a quit does" "$dir/out"; then
    echo "SIG$signal $delay s after the handler: exit status $status, not $expected as a quit by the signal"
    cat "$dir/out"
    failures=$((failures + 1))
  else
    echo "SIG$signal $delay s after the handler: exit status $status, said"
  fi
done
[ "$failures" = 0 ] || exit 1

# A file-size limit far under what the run writes (its store, its screenshot): each write past it
# fails and says so, the store runs on as on a full disk, and the run ends with the status of a
# screenshot that could not be written, never killed by SIGXFSZ; no cut-off picture is left.
game="$dir/limit"
mkdir -p "$game"
status=0
(ulimit -f 1 && exec "$tapfall" --headless --frames 2 --data-dir "$game" --screenshot "$game/shot.png") >"$dir/out" 2>&1 ||
  status=$?
if [ "$status" != 1 ]; then
  echo "a write past the file-size limit: exit status $status, not 1 (SIGXFSZ would give $((128 + 25)))"; cat "$dir/out"; exit 1
fi
grep -q '^tapfall: ran 2 frames' "$dir/out" || { echo "a write past the file-size limit: the run did not end"; cat "$dir/out"; exit 1; }
grep -q 'cannot write screenshot .*: File too large' "$dir/out" || { echo "the failed write was not said"; cat "$dir/out"; exit 1; }
[ ! -e "$game/shot.png" ] || { echo "a cut-off screenshot was left behind"; ls -l "$game"; exit 1; }
echo "a write past the file-size limit: a failed write, said, exit status 1"
