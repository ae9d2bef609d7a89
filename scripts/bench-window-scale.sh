#!/usr/bin/env bash
# Measures what --scale 4 costs beside --scale 1 in the real window under Xvfb: the CPU time of
# the editor and of the X server from Enter at the level prompt to 1.5 s later (the first frame
# of LEVEL03 and its settling), and while the right arrow is held (a scroll redrawing the map
# view at the key's repeat rate), and the editor's peak memory. Runs at the two scales take
# turns; medians, their spread and their ratios are printed, and the editor's own part of the
# scroll is judged against its goal (the X server's copy of 16 times the pixels is only shown).
# CPU time is the scheduler's, in nanoseconds, summed over the process's threads (a clock tick
# of 10 ms is as large as the difference looked for).
# Usage: bench-window-scale.sh PATH/TO/brimstack-editor PATH/TO/brimstack-level WORKDIR
# (RUNS and HOLD_SECONDS in the environment change the number of runs, 7, and the hold, 4 s.)
set -euo pipefail
editor=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool=$2
work=$3
runs=${RUNS:-7}
hold=${HOLD_SECONDS:-4}
rm -rf "$work"
"$tool" init "$work" >/dev/null
cd "$work"
export XDG_STATE_HOME="$work/state"
number=140
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
display=:$number
Xvfb "$display" -screen 0 3300x2500x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.05; done
export DISPLAY=$display
hz=$(getconf CLK_TCK)
# CPU time of a process so far, in nanoseconds: the first field of each thread's schedstat, or
# utime + stime in clock ticks where the kernel keeps no schedstat.
cpuNs() {
  if [ -r "/proc/$1/schedstat" ]; then
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'
  else
    awk -v hz="$hz" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"
  fi
}
# One run at a scale: prints "enter-editor enter-server scroll-editor scroll-server peak-kB" with
# the CPU figures in milliseconds (to the microsecond).
runAt() {
  "$editor" --scale "$1" >/dev/null 2>&1 &
  local pid=$! win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.05
  done
  sleep 0.5
  [ -n "$win" ] || { echo "bench-window-scale: no window at scale $1" >&2; kill $pid; return 1; }
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" || true
  xdotool mousemove 1 1
  xdotool type 3
  local e0 s0 e1 s1 e2 s2
  e0=$(cpuNs $pid); s0=$(cpuNs $server)
  xdotool key Return
  sleep 1.5
  e1=$(cpuNs $pid); s1=$(cpuNs $server)
  xdotool keydown Right
  sleep "$hold"
  xdotool keyup Right
  e2=$(cpuNs $pid); s2=$(cpuNs $server)
  local peak
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  xdotool keydown F10; sleep 0.2; xdotool keyup F10
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null || true   # F10 unseen (the window lost its focus): this run still counts
  wait $pid 2>/dev/null || true
  awk -v a=$((e1 - e0)) -v b=$((s1 - s0)) -v c=$((e2 - e1)) -v d=$((s2 - s1)) -v p="$peak" \
    'BEGIN { printf "%.3f %.3f %.3f %.3f %s\n", a / 1e6, b / 1e6, c / 1e6, d / 1e6, p }'
}
runAt 1 >/dev/null; runAt 4 >/dev/null   # warm-up
: >scale1.txt; : >scale4.txt
for _ in $(seq $runs); do runAt 1 >>scale1.txt; runAt 4 >>scale4.txt; done
# Each run's scroll with both parts together, as a sixth column.
for f in scale1.txt scale4.txt; do awk '{ print $0, $3 + $4 }' "$f" >"$f.new" && mv "$f.new" "$f"; done
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
# "median (fastest - slowest, spread %)" of a column, the spread being (slowest - fastest) / median.
summary() {
  awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END {
    m = v[int((NR + 1) / 2)]
    printf "%.1f (%.1f - %.1f, %.0f %%)", m, v[1], v[NR], (m > 0 ? (v[NR] - v[1]) * 100 / m : 0) }'
}
echo
echo "The window at --scale 4 beside --scale 1, under Xvfb (medians of $runs runs taking turns;"
echo "fastest - slowest and the spread, (slowest - fastest) / median, in brackets)"
printf '%-46s %-30s %-30s %s\n' measure "scale 1" "scale 4" ratio
ratio() { awk -v a="$(column scale4.txt "$1")" -v b="$(column scale1.txt "$1")" \
  'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
row() {
  printf '%-46s %-30s %-30s %s%s\n' "$1" "$(summary scale1.txt "$2") $3" \
    "$(summary scale4.txt "$2") $3" "$(ratio "$2")" "${4:-}"
}
row "CPU of the editor, Enter + 1.5 s (first frame)" 1 ms
row "CPU of the X server, the same" 2 ms
row "CPU of the editor, right arrow held ${hold} s" 3 ms
row "CPU of the X server, the same" 4 ms
row "scrolling, editor and X server together" 6 ms "  (the X server's copy is outside our reach)"
row "peak resident memory of the editor" 5 kB
# The editor's own part is what it can change.
awk -v r="$(ratio 3)" 'BEGIN {
  printf "%-46s %.2f x scale 1, goal <= 1.2: %s\n", "scrolling, the editor alone", r, (r <= 1.2 ? "yes" : "NO") }'
if [ -r /proc/self/schedstat ]; then
  echo "(CPU times from the scheduler, in nanoseconds, summed over each process's threads)"
else
  echo "(CPU times in clock ticks of $((1000 / hz)) ms: no schedstat in this kernel)"
fi
