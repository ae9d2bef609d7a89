#!/usr/bin/env bash
# Builds the editor and starts it in a ready working folder (default build/work) holding the
# committed resource bitmaps and sample levels from assets/. BKResources is refreshed on every
# run; a level file already in the folder is never overwritten.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
work=${1:-"$top/build/work"}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$work/BKResources"
cp -f "$top"/assets/BKResources/* "$work/BKResources/"
for level in "$top"/assets/levels/*.RVL; do
  name=$work/$(basename "$level")
  [ -e "$name" ] || [ -L "$name" ] || cp "$level" "$name"
done
cd "$work"
exec "$top/build/brimstack-editor"
