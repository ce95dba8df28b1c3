#!/bin/sh
# The include direction of the game, checked in one place. Every `#include "folder/..."` in a layer
# folder must point at its own layer or one before it in TAPFALL_LAYERS (top-level CMakeLists).
# Prints the folder-level graph, one line "from -> to  (N includes)" for every pair of layers where
# a file of the first includes a header of the second, lowest folder first; an arrow that points up
# is marked "UPWARD", and each upward include is named after the graph as
#   upward: folder/File.h:12: includes "up/Other.h" (up is above folder)
# and makes the script fail. Folders that are not layers (tests, tools) are not read, and includes
# of anything outside the layers (system headers, tests/support) are not judged. A folder inside
# another that is a layer of its own counts as that layer.
# Usage: include_graph.sh [SOURCE_ROOT [LAYER...]] (the layers default to the CMakeLists' list)
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
[ $# -gt 0 ] && shift
if [ $# -gt 0 ]; then
  layers=$*
else
  layers=$(sed -n 's/^set(TAPFALL_LAYERS \(.*\))$/\1/p' "$root/CMakeLists.txt")
fi
[ -n "$layers" ] || { echo "include_graph: no TAPFALL_LAYERS in $root/CMakeLists.txt" >&2; exit 2; }

for from in $layers; do
  [ -d "$root/$from" ] || continue
  find "$root/$from" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \)
done | LC_ALL=C sort -u | xargs -r awk -v root="$root/" '
  # Only real include lines: a commented-out one starts with "//" or "/*" and does not match.
  match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
    target = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", target); sub(/"$/, "", target)
    name = FILENAME; if (index(name, root) == 1) name = substr(name, length(root) + 1)
    print name, FNR, target
  }' | awk -v layers="$layers" '
  BEGIN { n = split(layers, order, " "); for (i = 1; i <= n; i++) rank[order[i]] = i }
  # The layer a path lies in: the longest layer folder it starts with (a nested layer wins).
  function layer_of(path,   i, best) {
    best = ""
    for (i = 1; i <= n; i++)
      if (index(path, order[i] "/") == 1 && length(order[i]) > length(best)) best = order[i]
    return best
  }
  {
    file = $1; line = $2; target = $3
    from = layer_of(file); to = layer_of(target)
    if (to == "" || from == "" || from == to) next
    count[from SUBSEP to]++
    if (rank[to] > rank[from])
      upward[++ups] = sprintf("upward: %s:%s: includes \"%s\" (%s is above %s)", file, line, target, to, from)
  }
  END {
    arrows = 0
    for (i = 1; i <= n; i++) for (j = 1; j <= n; j++) {
      key = order[i] SUBSEP order[j]
      if (!(key in count)) continue
      line = sprintf("%-10s -> %-10s (%d includes)", order[i], order[j], count[key])
      if (j > i) { line = line "  UPWARD"; arrows++ }
      print line
    }
    for (k = 1; k <= ups; k++) print upward[k]
    if (arrows) { printf "%d upward arrow(s)\n", arrows; exit 1 }
    print "every arrow points down"
  }'
