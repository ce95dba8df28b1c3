#!/bin/sh
# Two tapfall-server programs on one port: the second must not start beside the first (the kernel
# would split the traffic between them); it says why and ends with a failing status at once.
set -eu
server="$1"
sample="$2"
dir=$(mktemp -d)
first_pid=""
cleanup() {
  if [ -n "$first_pid" ]; then kill "$first_pid" 2>/dev/null || true; wait "$first_pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

"$server" --root "$sample" --port 0 --data-dir "$dir/data" >"$dir/first.out" 2>"$dir/first.err" &
first_pid=$!
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/.*http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/first.out" 2>/dev/null || true)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "the first server did not start"; cat "$dir/first.err"; exit 1; }

# A second server that did start would serve until killed: the time-out only bounds that failure.
status=0
timeout 20 "$server" --root "$sample" --port "$port" --data-dir "$dir/data" >"$dir/second.out" 2>"$dir/second.err" || status=$?
[ "$status" -eq 1 ] || { echo "the second server ended with status $status, not 1"; cat "$dir/second.err"; exit 1; }
grep -q "cannot serve on 127.0.0.1:$port: port $port on 127.0.0.1 is in use" "$dir/second.err" ||
  { echo "the second server did not say the port is in use:"; cat "$dir/second.err"; exit 1; }
grep -q "serving" "$dir/second.out" && { echo "the second server said it was serving"; exit 1; }
kill -0 "$first_pid" || { echo "the first server is gone"; exit 1; }
echo "a second server on port $port was refused: $(tail -n 1 "$dir/second.err")"
