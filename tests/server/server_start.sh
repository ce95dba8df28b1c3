# Sourced by the scripts that run tapfall-server; needs $server, $sample and $dir.
# start_server NAME [WRAPPER...] starts it on a free port of 127.0.0.1 (under WRAPPER, e.g.
# prlimit, when given), its data in $dir/NAME and its output in $dir/NAME.out and .err, and sets
# $server_pid and $port; stop_server ends it. The script's exit trap should call stop_server.
server_pid=""
port=""
start_server() {
  name="$1"
  shift
  "$@" "$server" --root "$sample" --port 0 --data-dir "$dir/$name" >"$dir/$name.out" 2>"$dir/$name.err" &
  server_pid=$!
  port=""
  for _ in $(seq 1 200); do
    # The background job opens its output file itself, so the first looks may find none yet.
    port=$(sed -n 's/.*http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/$name.out" 2>/dev/null || true)
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "the server did not start"
  cat "$dir/$name.err"
  exit 1
}
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  server_pid=""
}
