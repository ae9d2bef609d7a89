#!/usr/bin/env bash
# Configures and builds the project in the given build folder with any extra CMake options.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$top" -B "$build" "${generator[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
