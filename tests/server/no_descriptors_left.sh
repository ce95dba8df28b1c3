#!/bin/bash
# tapfall-server with few file descriptors, held open by more connections than it can take: it
# must wait for a descriptor to come free, not spin on the failing accept, and serve again once
# the connections go. Measured as the CPU time it uses over one second of the flood.
set -eu
server="$1"
sample="$2"
dir=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

prlimit --nofile=40 "$server" --root "$sample" --port 0 --data-dir "$dir/data" >"$dir/out" 2>"$dir/err" &
pid=$!
port=""
for _ in $(seq 1 200); do
  # The background job may not have opened its output file yet.
  port=$(sed -n 's/.*http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/out" 2>/dev/null || true)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "the server did not start"; cat "$dir/err"; exit 1; }

held=()
for _ in $(seq 1 80); do
  exec {fd}<>"/dev/tcp/127.0.0.1/$port"
  held+=("$fd")
done
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 1
used=$(($(ticks) - before))
per_second=$(getconf CLK_TCK)
for fd in "${held[@]}"; do exec {fd}>&-; done
# A spinning accept loop takes most of a core; waiting takes next to nothing.
[ "$used" -lt $((per_second / 10)) ] || { echo "the server used $used of $per_second ticks with no descriptors left"; exit 1; }

exec {ping}<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&"$ping"
answer=$(timeout 10 head -n 1 <&"$ping" | tr -d '\r')
[ "$answer" = "HTTP/1.1 200 OK" ] || { echo "no answer to the ping after the flood: \"$answer\""; grep -v '^INFO' "$dir/err" | tail -n 20; exit 1; }
echo "with no descriptors left the server used $used of $per_second ticks in a second, then answered the ping"
