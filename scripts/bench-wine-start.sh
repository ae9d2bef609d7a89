#!/usr/bin/env bash
# Times the Windows editor's start under Wine beside the least SDL program doing the same under
# the same Wine: process start -> the level prompt shown, against process start -> the minimal
# program's window shown (bench/sdl_floor.cpp, built here for Windows against the SDL2 of the
# Windows build). Both use one Wine prefix, made first, and run in turns five times after a
# warm-up, so that the figure is the editor's own part of a start under Wine: once with every
# start a cold one, once with the prefix's server kept between them.
# Usage: bench-wine-start.sh WINDOWS_BUILD LINUX_BENCH_BUILD
#   WINDOWS_BUILD from scripts/build-windows.sh; LINUX_BENCH_BUILD holds brimstack-window-bench.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
windows=$(realpath "$1")
bench=$(realpath "$2")
third=$windows/third-party/prefix
# The editor as the zip ships it (without its debugging sections); the floor gets the zip's
# SDL2.dll beside it, so that both load the same one.
package=$windows/package/brimstack-editor
[ -x "$package/brimstack-editor.exe" ] || { echo "bench-wine-start: no $package" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/brim-wine-start-XXXXXX")
server=/usr/lib/wine/wineserver
trap 'WINEPREFIX="$scratch/prefix" "$server" -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
x86_64-w64-mingw32-g++-posix -O2 -o "$scratch/brimstack-sdl-floor.exe" "$top/bench/sdl_floor.cpp" \
  -I"$third/include/SDL2" -L"$third/lib" -lmingw32 -lSDL2main -lSDL2 -mconsole
cp "$package/SDL2.dll" "$scratch/"
export WINEPREFIX="$scratch/prefix"
"$top/scripts/wine-run.sh" --prepare
"$server" -k 2>/dev/null || true
"$server" -w
export BRIMSTACK_BENCH_START_GOAL=1.2 # both sides carry Wine's own start, so wider than natively
export BRIMSTACK_BENCH_EDITOR_COMMAND="$top/scripts/wine-run.sh $package/brimstack-editor.exe"
export BRIMSTACK_BENCH_FLOOR_COMMAND="$top/scripts/wine-run.sh $scratch/brimstack-sdl-floor.exe"
wine_version=$(/usr/lib/wine/wine64 --version 2>/dev/null || echo Wine)

# A cold start: the prefix's server ended after every program, so that each start also boots
# the prefix (its services, about half a second here), as when a designer starts the editor
# first in a session.
echo
echo "Under $wine_version, every start a cold one (the prefix booted each time):"
BRIMSTACK_BENCH_AFTER_STOP="$server -k; $server -w" "$bench/brimstack-window-bench" --start-only

# A warm start: the server kept, so that the prefix is booted once, by the warm-up, as on a
# second start in a session. Wine's desktop process (explorer.exe) still starts with each
# program, and the program waits for it: about half of the time on both sides.
echo
echo "Under $wine_version, every start a warm one (the prefix booted once, by the warm-up):"
"$server" -p
"$bench/brimstack-window-bench" --start-only
"$server" -k
"$server" -w
