#!/usr/bin/env bash
# Builds the editor and starts it in a ready working folder (default build/work) holding our
# resource bitmaps and sample levels. Level files already in the folder are never overwritten.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
work=${1:-"$top/build/work"}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$work"
"$top/build/brimstack-make-resources" "$work"
"$top/build/brimstack-make-samples" "$work"
cd "$work"
exec "$top/build/brimstack-editor"
