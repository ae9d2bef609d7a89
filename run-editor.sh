#!/usr/bin/env bash
# Builds the two programs (not the tests or benchmarks) and starts the editor in a ready working
# folder (default build/work) holding the committed resource bitmaps and sample levels from
# assets/. BKResources is refreshed on every run; a level file already in the folder is never
# overwritten. A first argument that is not an option names the folder; the rest, and any
# options, go to the editor: ./run-editor.sh [FOLDER] [--scale auto] ...
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
work=$top/build/work
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  work=$1
  shift
fi
"$top/scripts/install-deps.sh"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$top" -B "$top/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target brimstack-editor brimstack-level
mkdir -p "$work/BKResources"
cp -f "$top"/assets/BKResources/* "$work/BKResources/"
for level in "$top"/assets/levels/*.RVL; do
  name=$work/$(basename "$level")
  [ -e "$name" ] || [ -L "$name" ] || cp "$level" "$name"
done
cd "$work"
exec "$top/build/brimstack-editor" "$@"
