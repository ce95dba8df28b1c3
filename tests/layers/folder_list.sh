#!/bin/sh
# The top README's folder list names the layers of TAPFALL_LAYERS (top-level CMakeLists), in that
# order, and every layer folder has a README.md of its own. Usage: folder_list.sh [SOURCE_ROOT]
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
layers=$(sed -n 's/^set(TAPFALL_LAYERS \(.*\))$/\1/p' "$root/CMakeLists.txt")
[ -n "$layers" ] || { echo "folder_list: no TAPFALL_LAYERS in $root/CMakeLists.txt" >&2; exit 2; }
# The list is the "## Folders" section's items, each "- `folder/` what it holds".
listed=$(awk '/^## /{in_list = ($0 == "## Folders")} in_list' "$root/README.md" |
  sed -n 's/^- `\([^`]*\)\/`.*/\1/p' | tr '\n' ' ' | sed 's/ $//')
status=0
if [ "$listed" != "$layers" ]; then
  echo "folder_list: README.md lists: $listed"
  echo "folder_list: TAPFALL_LAYERS:  $layers"
  status=1
fi
for layer in $layers; do
  [ -f "$root/$layer/README.md" ] || { echo "folder_list: $layer/ has no README.md"; status=1; }
done
[ $status -eq 0 ] && echo "the README lists the layers in order and each has a README.md"
exit $status
