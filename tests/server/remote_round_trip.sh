#!/bin/sh
# The real game against the real reference server on loopback, twice on one data folder: the
# first launch takes the delivered box speed and the song catalogue; the second, with the server
# gone, still starts with that speed; the house banner shows and opens its link. A secret of this
# run's own is in no output and no log.
set -eu
tapfall="$1"
server="$2"
sample="$3"
dir=$(mktemp -d)
. "$(dirname "$0")/server_start.sh"
cleanup() {
  stop_server
  rm -rf "$dir"
}
trap cleanup EXIT
export TAPFALL_APP_KEY="rt$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
export TAPFALL_APP_IDENTIFIER="RTKEY0000001"

start_server server
urls="--remote-config-url http://127.0.0.1:$port/config --backend-url http://127.0.0.1:$port"

# The stored values are asked for again and again until the answers have come in: while an answer
# is awaited or read, a headless run's game time goes no faster than real time, so the script's
# waits give the server at least 100 s.
script=""
for _ in $(seq 1 200); do script="${script}wait 0.5\nstored DBSPEED\nstored list_all_songs_from_server\n"; done
printf "${script}quit\n" | "$tapfall" --headless --console --data-dir "$dir/game" $urls >"$dir/first.out" 2>&1
grep -q '^stored DBSPEED 9.5$' "$dir/first.out" || { echo "first launch did not store the delivered speed"; cat "$dir/first.out"; exit 1; }
grep -q 'RemoteConfig: DBSPEED = 9.5' "$dir/first.out" || { echo "first launch did not apply the delivered speed"; exit 1; }
grep -q '^stored list_all_songs_from_server [a-z]' "$dir/first.out" || { echo "the server's song list was not stored"; exit 1; }

# The house banner: asked for once at start, it comes up at the bottom of the home screen with
# the server's text and picture (stored as "home" in the data folder), and a tap opens its link
# through the URL opener.
banner_script=""
for _ in $(seq 1 100); do banner_script="${banner_script}wait 0.5\nbuttons\n"; done
printf "${banner_script}press Banner\nwait 0.5\nquit\n" | "$tapfall" --headless --console --data-dir "$dir/banner" $urls \
  >"$dir/banner.out" 2>"$dir/banner.err"
grep -q '^button BackendBanner/Banner "Two new songs this week" ' "$dir/banner.out" ||
  { echo "the house banner did not show"; tail -20 "$dir/banner.err"; exit 1; }
[ -s "$dir/banner/home" ] || { echo "the house banner's picture was not stored"; exit 1; }
grep -q 'open url: https://tapfall.example/news' "$dir/banner.err" || { echo "a tap on the house banner opened nothing"; exit 1; }
[ "$(grep -c 'game id for banner ' "$dir/banner.err")" -eq 1 ] || { echo "the house banner was not asked for exactly once"; exit 1; }

stop_server
printf 'stored DBSPEED\nquit\n' | "$tapfall" --headless --console --data-dir "$dir/game" $urls >"$dir/second.out" 2>&1
grep -q 'RemoteConfig: DBSPEED = 9.5' "$dir/second.out" || { echo "second launch lost the speed"; cat "$dir/second.out"; exit 1; }

if grep -r -l -F "$TAPFALL_APP_KEY" "$dir"/*.out "$dir"/*.err "$dir/game" "$dir/banner" 2>/dev/null; then
  echo "the secret is in the files above"
  exit 1
fi
echo "round trip on port $port: speed delivered, stored, kept with the server down; the house banner shown and opened; no secret in any log"
