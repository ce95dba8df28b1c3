#!/bin/bash
# tapfall-server with few file descriptors, held open by more connections than it can take: it
# must wait for a descriptor to come free, not spin on the failing accept, and serve again once
# the connections go. Measured as the CPU time it uses over one second of the flood.
set -eu
server="$1"
sample="$2"
dir=$(mktemp -d)
. "$(dirname "$0")/server_start.sh"
cleanup() {
  stop_server
  rm -rf "$dir"
}
trap cleanup EXIT

start_server data prlimit --nofile=40

held=()
for _ in $(seq 1 80); do
  exec {fd}<>"/dev/tcp/127.0.0.1/$port"
  held+=("$fd")
done
ticks() { awk '{ print $14 + $15 }' "/proc/$server_pid/stat"; }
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
[ "$answer" = "HTTP/1.1 200 OK" ] || { echo "no answer to the ping after the flood: \"$answer\""; grep -v '^INFO' "$dir/data.err" | tail -n 20; exit 1; }
echo "with no descriptors left the server used $used of $per_second ticks in a second, then answered the ping"
