#!/bin/sh
# The folder-level include graph of the game: one line "from -> to  (N includes)" for every pair
# of layer folders where a file of the first includes a header of the second, lowest folder first.
# An arrow that points up the layer order (TAPFALL_LAYERS in the top-level CMakeLists) is marked
# "UPWARD" and makes the script fail. Usage: include_graph.sh [SOURCE_ROOT]
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
layers=$(sed -n 's/^set(TAPFALL_LAYERS \(.*\))$/\1/p' "$root/CMakeLists.txt")
[ -n "$layers" ] || { echo "include_graph: no TAPFALL_LAYERS in $root/CMakeLists.txt" >&2; exit 2; }

for from in $layers; do
  [ -d "$root/$from" ] || continue
  find "$root/$from" -type f \( -name '*.h' -o -name '*.cpp' \) | while read -r file; do
    # Only real include lines: a commented-out one starts with "//" and does not match.
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while read -r target; do printf '%s %s %s\n' "$from" "$target" "${file#"$root"/}"; done
  done
done | awk -v layers="$layers" '
  BEGIN { n = split(layers, order, " "); for (i = 1; i <= n; i++) rank[order[i]] = i }
  # The layer a path lies in: the longest layer folder it starts with (a nested layer wins).
  function layer_of(path,   i, best) {
    best = ""
    for (i = 1; i <= n; i++)
      if (index(path, order[i] "/") == 1 && length(order[i]) > length(best)) best = order[i]
    return best
  }
  {
    from = layer_of($3); to = layer_of($2)
    if (to == "" || from == "" || from == to) next
    count[from SUBSEP to]++
    if (rank[to] > rank[from] && !((from SUBSEP to) in first)) first[from SUBSEP to] = $3 " includes " $2
  }
  END {
    up = 0
    for (i = 1; i <= n; i++) for (j = 1; j <= n; j++) {
      key = order[i] SUBSEP order[j]
      if (!(key in count)) continue
      line = sprintf("%-10s -> %-10s (%d includes)", order[i], order[j], count[key])
      if (j > i) { line = line "  UPWARD: " first[key]; up++ }
      print line
    }
    if (up) { printf "%d upward arrow(s)\n", up; exit 1 }
    print "every arrow points down"
  }'
