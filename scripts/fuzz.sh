#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz, writes their seed corpora, and runs the six targets side by side for SECONDS each
# (default 60), WORKERS processes each (default 1). Fails when any target finds a crash, a leak,
# a hang or a broken property; the input that did it is left in build-fuzz/fuzz-artifacts.
# Usage: scripts/fuzz.sh [SECONDS [WORKERS]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
workers=${2:-1}
build="$top/build-fuzz"

"$top/scripts/install-deps.sh" --fuzz
# _GLIBCXX_ASSERTIONS checks every std::array and std::vector index, so that a write past a
# plane's row is caught even where it stays inside the plane's memory.
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DBRIMSTACK_WERROR=ON \
  -DBRIMSTACK_FUZZ=ON -DBRIMSTACK_SANITIZE=ON -DBRIMSTACK_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS >/dev/null
targets=(level_reader_fuzz level_round_trip_fuzz bitmap_fuzz tiled_import_fuzz recovery_store_fuzz
  level_dump_fuzz)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" brimstack-fuzz-seeds

seeds="$build/fuzz-seeds"
"$build/brimstack-fuzz-seeds" "$seeds"
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

# Level files up to a 128 x 128 level; bitmaps up to the largest seed; maps up to about 60 x 60;
# dumps up to about 40 x 40.
declare -A seedFolder=([level_reader_fuzz]=level [level_round_trip_fuzz]=level [bitmap_fuzz]=bitmap
  [tiled_import_fuzz]=tiled [recovery_store_fuzz]=recovery [level_dump_fuzz]=dump)
declare -A maxLength=([level_reader_fuzz]=65600 [level_round_trip_fuzz]=65600 [bitmap_fuzz]=8192
  [tiled_import_fuzz]=32768 [recovery_store_fuzz]=16384 [level_dump_fuzz]=16384)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1
# The words of a map and of a dump, so that those fuzzers mutate maps and dumps rather than any
# text.
declare -A dictionary=([tiled_import_fuzz]="$top/fuzz/tiled_import.dict"
  [level_dump_fuzz]="$top/fuzz/level_dump.dict")
fork=()
[ "$workers" -gt 1 ] && fork=(-fork="$workers")
declare -A pids
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  dict=()
  [ -n "${dictionary[$target]:-}" ] && dict=(-dict="${dictionary[$target]}")
  "$build/$target" "${fork[@]}" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 \
    -max_len="${maxLength[$target]}" -artifact_prefix="$build/fuzz-artifacts/$target-" \
    "$corpus" "$seeds/${seedFolder[$target]}" >"$build/fuzz-logs/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  log="$build/fuzz-logs/$target.log"
  status=0
  wait "${pids[$target]}" || status=$?
  # Plain runs end with their final stats; fork mode with a last "#N: ..." progress line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz: $target FAILED (status $status) after ${runs:-?} runs; the end of its log:"
    tail -n 40 "$log"
  else
    echo "fuzz: $target ok: ${runs:-?} runs in ${seconds}s"
  fi
done
exit "$failed"
