# Sourced by the scripts that walk the screens at the four window sizes, with the caller's
# arguments TAPFALL HERE [SHOTS]: sets $tapfall, $here, a throw-away $dir, $shots (kept in SHOTS
# when given), $sizes, and $mode (headless unless WINDOWED=1).
tapfall="$1"
here="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shots="${3:-$dir/shots}"
sizes="720x1280 1080x2340 768x1024 1280x720"
mode=--headless
if [ "${WINDOWED:-0}" = 1 ]; then mode=; fi
