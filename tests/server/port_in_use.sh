#!/bin/sh
# Two tapfall-server programs on one port: the second must not start beside the first (the kernel
# would split the traffic between them); it says why and ends with a failing status at once.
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

start_server first

# A second server that did start would serve until killed: the time-out only bounds that failure.
status=0
timeout 20 "$server" --root "$sample" --port "$port" --data-dir "$dir/first" >"$dir/second.out" 2>"$dir/second.err" || status=$?
[ "$status" -eq 1 ] || { echo "the second server ended with status $status, not 1"; cat "$dir/second.err"; exit 1; }
grep -q "cannot serve on 127.0.0.1:$port: port $port on 127.0.0.1 is in use" "$dir/second.err" ||
  { echo "the second server did not say the port is in use:"; cat "$dir/second.err"; exit 1; }
grep -q "serving" "$dir/second.out" && { echo "the second server said it was serving"; exit 1; }
kill -0 "$server_pid" || { echo "the first server is gone"; exit 1; }
echo "a second server on port $port was refused: $(tail -n 1 "$dir/second.err")"
