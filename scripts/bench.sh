#!/usr/bin/env bash
# Measures the editor: the benchmarks, each case beside its baseline with a summary of the ratios
# and goals, then the real window under Xvfb (start-up times, idle CPU, peak memory, memory after
# 200 whole-level fills, the start beside the least SDL program's), then
# brimstack-level as whole processes beside peers (scripts/bench-peers.sh: render against Tiled's
# tmxrasterizer, check against cat), then the window at --scale 4 beside --scale 1
# (scripts/bench-window-scale.sh), and with a Windows build the start under Wine beside the least
# SDL program (scripts/bench-wine-start.sh). Builds an optimised tree in build-bench; arguments go to
# brimstack-bench (e.g. --benchmark_filter=poll).
# Everything printed is also kept in build-bench/bench-results.txt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
"$top/scripts/install-deps.sh" --window-tests --bench
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
# Warnings are not errors here: a compiler's false alarm at -O3 must not stop a measurement.
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBRIMSTACK_BENCH=ON \
  -DBRIMSTACK_WERROR=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target brimstack-bench brimstack-window-bench \
  brimstack-level brimstack-editor brimstack-sdl-floor
cd "$build"
# The build leaves much unwritten to disk; flushed now, so that the saves' fsyncs time the save.
sync
load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"; }
{
  echo "brimstack benchmarks on $(nproc) cores:$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2-)"
  load
  ./brimstack-bench "$@"
  load
  ./brimstack-window-bench
  load
  ./brimstack-window-bench --start-only
  load
  "$top/scripts/bench-peers.sh" "$build/brimstack-level" "$build/bench-peers"
  load
  "$top/scripts/bench-window-scale.sh" "$build/brimstack-editor" "$build/brimstack-level" \
    "$build/bench-window-scale"
  load
  # The Windows editor's start under Wine beside the least SDL program's, when there is a Windows
  # build (scripts/build-windows.sh).
  if [ -x "$top/build-windows/brimstack-editor.exe" ]; then
    "$top/scripts/bench-wine-start.sh" "$top/build-windows" "$build" ||
      echo "bench: the start under Wine was not measured (see the line above)"
    load
  fi
} 2>&1 | tee "$build/bench-results.txt"
