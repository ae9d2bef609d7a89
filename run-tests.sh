#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, the real-window ones included.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh" --window-tests
"$top/scripts/build.sh" "$top/build" -DBRIMSTACK_WERROR=ON
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)"
