#!/usr/bin/env bash
# Times brimstack-level as whole processes beside peers doing the same job: render of LEVEL03
# against Tiled's tmxrasterizer of the same level exported as a .tmj (the two pictures must be
# identical pixel for pixel), check of a folder of 1,000 level files in one call against one cat
# of the same files, and import of LEVEL03's map against export of the level. Medians and ratios
# are printed, with the spread of the runs that take turns.
# Usage: bench-peers.sh PATH/TO/brimstack-level WORKDIR
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
runs=5
rm -rf "$work"
"$tool" init "$work" >/dev/null
cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$tool" export LEVEL03.RVL -o level03.tmj >/dev/null

# Milliseconds taken by the command line given, as a whole process.
timeMs() {
  local from to
  from=$(date +%s%N)
  "$@" >/dev/null 2>&1
  to=$(date +%s%N)
  awk -v ns=$(( to - from )) 'BEGIN { printf "%.1f\n", ns / 1e6 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

render() { "$tool" render LEVEL03.RVL -o ours.png; }
# The doors layer is left out: Tiled draws its objects as outlined boxes, which render (without
# --links) has no counterpart for.
rasterize() { tmxrasterizer --tilesize 16 --hide-layer doors level03.tmj peer.png; }
render >/dev/null 2>&1; rasterize >/dev/null 2>&1   # warm-up
ours=$(for _ in $(seq $runs); do timeMs render; done | median)
peer=$(for _ in $(seq $runs); do timeMs rasterize; done | median)
differing=$(compare -metric AE ours.png peer.png null: 2>&1 || true)
[ "$differing" = 0 ] && same="identical" || same="DIFFERENT ($differing pixels differ)"

# 1,000 level files: the samples over and over, with a few variants (a truncated file, one with
# a byte more, one with a header field changed) among them.
mkdir levels
for i in $(seq 0 999); do
  sample=LEVEL0$(( i % 3 + 1 )).RVL
  out=levels/L$(printf %04d "$i").RVL
  case $(( i % 50 )) in
    7) head -c 1000 "$sample" >"$out" ;;
    17) { cat "$sample"; printf 'x'; } >"$out" ;;
    27) cp "$sample" "$out"; printf '\377\377' | dd of="$out" bs=1 seek=18 conv=notrunc 2>/dev/null ;;
    *) cp "$sample" "$out" ;;
  esac
done
# Both in one process over all the files, so that the ratio is the reading and judging of the
# bytes, not the starting of 1,000 processes. The runs take turns, so that a busy spell of the
# machine falls on both alike; each side's fastest and slowest run are printed beside its median.
checkAll() { "$tool" check levels/*.RVL >/dev/null || true; }
catAll() { cat levels/*.RVL >/dev/null; }
# "median (fastest-slowest)" of the times given, one a line.
spread() { sort -n | awk '{ v[NR] = $1 } END { printf "%s (%s-%s)\n", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
checkAll; catAll    # warm-up
checkRuns=7
checkTimes=() catTimes=()
for _ in $(seq $checkRuns); do
  checkTimes+=("$(timeMs checkAll)")
  catTimes+=("$(timeMs catAll)")
done
checked=$(printf '%s\n' "${checkTimes[@]}" | median)
catted=$(printf '%s\n' "${catTimes[@]}" | median)

# import of LEVEL03's map against export of the same level, taking turns in the same way.
exportIt() { "$tool" export LEVEL03.RVL -o again.tmj; }
importIt() { "$tool" import level03.tmj -o again.RVL; }
exportIt >/dev/null 2>&1; importIt >/dev/null 2>&1   # warm-up
cmp -s again.RVL LEVEL03.RVL && roundTrip="byte for byte" || roundTrip="DIFFERENT"
importRuns=7
importTimes=() exportTimes=()
for _ in $(seq $importRuns); do
  importTimes+=("$(timeMs importIt)")
  exportTimes+=("$(timeMs exportIt)")
done
imported=$(printf '%s\n' "${importTimes[@]}" | median)
exported=$(printf '%s\n' "${exportTimes[@]}" | median)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
met() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "yes" : "NO" }'; }
renderRatio=$(ratio "$ours" "$peer")
checkRatio=$(ratio "$checked" "$catted")
importRatio=$(ratio "$imported" "$exported")
echo
echo "brimstack-level beside peers, as whole processes (median of $runs runs after a warm-up)"
printf '%-52s %10s %10s %7s  %-10s %s\n' case time peer ratio goal met
printf '%-52s %7s ms %7s ms %7s  %-10s %s\n' "render LEVEL03 vs tmxrasterizer of its .tmj" \
  "$ours" "$peer" "$renderRatio" "<= 0.2" "$(met "$renderRatio" 0.2)"
printf '%-52s %7s ms %7s ms %7s  %-10s %s\n' "check of 1,000 files in one call vs cat of them" \
  "$checked" "$catted" "$checkRatio" "<= 1.2" "$(met "$checkRatio" 1.2)"
printf '%-52s %7s ms %7s ms %7s  %-10s %s\n' "import of LEVEL03's map vs its export" \
  "$imported" "$exported" "$importRatio" "<= 1.5" "$(met "$importRatio" 1.5)"
echo "check, $checkRuns runs taking turns with cat, median (fastest-slowest): check" \
  "$(printf '%s\n' "${checkTimes[@]}" | spread) ms, cat $(printf '%s\n' "${catTimes[@]}" | spread) ms"
echo "import, $importRuns runs taking turns with export, median (fastest-slowest): import" \
  "$(printf '%s\n' "${importTimes[@]}" | spread) ms, export" \
  "$(printf '%s\n' "${exportTimes[@]}" | spread) ms; round trip $roundTrip"
echo "pictures of render and tmxrasterizer: $same"
