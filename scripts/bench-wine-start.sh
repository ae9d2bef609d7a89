#!/usr/bin/env bash
# Times the Windows editor's start under Wine beside the least SDL program doing the same under
# the same Wine: process start -> the level prompt shown, against process start -> the minimal
# program's window shown (bench/sdl_floor.cpp, built here for Windows against the SDL2 of the
# Windows build). Both use one Wine prefix, made first, and run in turns five times after a
# warm-up, so that the figure is the editor's own part of a start under Wine.
# Usage: bench-wine-start.sh WINDOWS_BUILD LINUX_BENCH_BUILD
#   WINDOWS_BUILD from scripts/build-windows.sh; LINUX_BENCH_BUILD holds brimstack-window-bench.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
windows=$(realpath "$1")
bench=$(realpath "$2")
third=$windows/third-party/prefix
scratch=$(mktemp -d "${TMPDIR:-/tmp}/brim-wine-start-XXXXXX")
trap 'WINEPREFIX="$scratch/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
x86_64-w64-mingw32-g++-posix -O2 -o "$scratch/brimstack-sdl-floor.exe" "$top/bench/sdl_floor.cpp" \
  -I"$third/include/SDL2" -L"$third/lib" -lmingw32 -lSDL2main -lSDL2 -mconsole
cp "$windows/SDL2.dll" "$scratch/"
export WINEPREFIX="$scratch/prefix"
"$top/scripts/wine-run.sh" --prepare
# The editor starts in the benchmark's working folder, so it runs from the Windows build, where
# SDL2.dll lies beside it.
# Each start is a cold one, the prefix's server ended after every program, as when a designer
# starts the editor once in a session. Both sides carry Wine's own start, so the goal is wider
# than the native one.
echo
echo "Under $(/usr/lib/wine/wine64 --version 2>/dev/null || echo 'Wine'), each start a cold one:"
BRIMSTACK_BENCH_START_GOAL=1.2 \
  BRIMSTACK_BENCH_AFTER_STOP="/usr/lib/wine/wineserver -k; /usr/lib/wine/wineserver -w" \
  BRIMSTACK_BENCH_EDITOR_COMMAND="$top/scripts/wine-run.sh $windows/brimstack-editor.exe" \
  BRIMSTACK_BENCH_FLOOR_COMMAND="$top/scripts/wine-run.sh $scratch/brimstack-sdl-floor.exe" \
  "$bench/brimstack-window-bench" --start-only
