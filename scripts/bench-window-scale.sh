#!/usr/bin/env bash
# Measures what --scale 4 costs beside --scale 1 in the real window under Xvfb: the CPU time of
# the editor and of the X server from Enter at the level prompt to 1.5 s later (the first frame
# of LEVEL03 and its settling), and while the right arrow is held for 4 s (a scroll redrawing the
# map view about 30 times a second), and the editor's peak memory. Five runs at each scale,
# interleaved; medians and their ratios are printed.
# Usage: bench-window-scale.sh PATH/TO/brimstack-editor PATH/TO/brimstack-level WORKDIR
set -euo pipefail
editor=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tool=$2
work=$3
runs=5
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
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# One run at a scale: prints "enter-editor enter-server scroll-editor scroll-server peak-kB" with
# the CPU figures in milliseconds.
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
  e0=$(ticks $pid); s0=$(ticks $server)
  xdotool key Return
  sleep 1.5
  e1=$(ticks $pid); s1=$(ticks $server)
  xdotool keydown Right
  sleep 4
  xdotool keyup Right
  e2=$(ticks $pid); s2=$(ticks $server)
  local peak
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  xdotool keydown F10; sleep 0.2; xdotool keyup F10
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill $pid 2>/dev/null || true   # F10 unseen (the window lost its focus): this run still counts
  wait $pid 2>/dev/null || true
  awk -v a=$((e1 - e0)) -v b=$((s1 - s0)) -v c=$((e2 - e1)) -v d=$((s2 - s1)) -v hz="$hz" \
    -v p="$peak" 'BEGIN { printf "%.0f %.0f %.0f %.0f %s\n", a*1000/hz, b*1000/hz, c*1000/hz, d*1000/hz, p }'
}
runAt 1 >/dev/null; runAt 4 >/dev/null   # warm-up
: >scale1.txt; : >scale4.txt
for _ in $(seq $runs); do runAt 1 >>scale1.txt; runAt 4 >>scale4.txt; done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
echo
echo "The window at --scale 4 beside --scale 1, under Xvfb (median of $runs interleaved runs)"
printf '%-52s %10s %10s %7s\n' measure "scale 1" "scale 4" ratio
row() {
  local one four
  one=$(column scale1.txt "$2"); four=$(column scale4.txt "$2")
  printf '%-52s %7s %s %7s %s %7s\n' "$1" "$one" "$3" "$four" "$3" \
    "$(awk -v a="$four" -v b="$one" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
}
row "CPU of the editor, Enter + 1.5 s (first frame)" 1 ms
row "CPU of the X server, the same" 2 ms
row "CPU of the editor, right arrow held 4 s" 3 ms
row "CPU of the X server, the same" 4 ms
row "peak resident memory of the editor" 5 kB
scrollOne=$(( $(column scale1.txt 3) + $(column scale1.txt 4) ))
scrollFour=$(( $(column scale4.txt 3) + $(column scale4.txt 4) ))
printf '%-52s %7s ms %7s ms %7s  goal <= 1.5\n' "scrolling, editor and X server together" \
  "$scrollOne" "$scrollFour" "$(awk -v a=$scrollFour -v b=$scrollOne 'BEGIN { printf "%.2f", a / b }')"
# The editor's own part is what it can change; the X server's copy of 16 times the pixels is not.
editorOne=$(column scale1.txt 3); editorFour=$(column scale4.txt 3)
awk -v a="$editorFour" -v b="$editorOne" 'BEGIN {
  r = b > 0 ? a / b : 0
  printf "%-52s %7s ms %7s ms %7.2f  goal <= 1.2: %s\n", "scrolling, the editor alone", b, a, r,
    (r <= 1.2 ? "yes" : "NO") }'
echo "(CPU times in ticks of $(( 1000 / hz )) ms, so each figure is within one tick)"
