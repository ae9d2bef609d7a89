#!/usr/bin/env bash
# Times brimstack-level as whole processes beside peers doing the same job: render of LEVEL03
# against Tiled's tmxrasterizer of the same level exported as a .tmj (the two pictures must be
# identical pixel for pixel, ours no larger), check of a folder of 1,000 level files in one call
# against one cat of the same files, and import of LEVEL03's map against export of the level. The
# two sides of a case run in turn, five times each; medians, spreads (fastest to slowest) and
# ratios are printed, with render's peak memory at scale 1 and at the largest scale LEVEL03 allows,
# on LEVEL03 and on a level of random tiles made here.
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
spread() { sort -n | awk 'NR == 1 { low = $1 } { high = $1 } END { printf "%s-%s", low, high }'; }
# Runs the two commands in turn, $runs times each, so that a slow moment of the machine falls on
# both; leaves the times in ours.times and peer.times.
interleave() {
  : >ours.times; : >peer.times
  for _ in $(seq $runs); do
    timeMs "$1" >>ours.times
    timeMs "$2" >>peer.times
  done
}
# Peak resident memory of a command, in KiB.
peakKiB() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

render() { "$tool" render LEVEL03.RVL -o ours.png; }
# The doors layer is left out: Tiled draws its objects as outlined boxes, which render (without
# --links) has no counterpart for.
rasterize() { tmxrasterizer --tilesize 16 --hide-layer doors level03.tmj peer.png; }
render >/dev/null 2>&1; rasterize >/dev/null 2>&1   # warm-up
interleave render rasterize
ours=$(median <ours.times); oursSpread=$(spread <ours.times)
peer=$(median <peer.times); peerSpread=$(spread <peer.times)
differing=$(compare -metric AE ours.png peer.png null: 2>&1 || true)
[ "$differing" = 0 ] && same="identical" || same="DIFFERENT ($differing pixels differ)"
oursBytes=$(stat -c %s ours.png)
peerBytes=$(stat -c %s peer.png)
# 256 x 256 cells at scale 4 is the largest picture render draws.
peakScale1=$(peakKiB "$tool" render LEVEL03.RVL -o ours.png)
peakScale4=$(peakKiB "$tool" render LEVEL03.RVL --scale 4 -o scale4.png)
scale4Bytes=$(stat -c %s scale4.png)
# A level of random tiles, which compresses worst: LEVEL03's map with every tile drawn at random
# (the same each run), imported back.
python3 - level03.tmj random.tmj <<'PY'
import json, random, sys
level = json.load(open(sys.argv[1]))
draw = random.Random(35)
level["layers"][0]["data"] = [draw.randint(1, 858) for _ in level["layers"][0]["data"]]
json.dump(level, open(sys.argv[2], "w"))
PY
"$tool" import random.tmj -o RANDOM.RVL >/dev/null
randomPeak1=$(peakKiB "$tool" render RANDOM.RVL -o random1.png)
randomPeak4=$(peakKiB "$tool" render RANDOM.RVL --scale 4 -o random4.png)
random4Bytes=$(stat -c %s random4.png)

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
checkAll; catAll    # warm-up
interleave checkAll catAll
checked=$(median <ours.times); checkedSpread=$(spread <ours.times)
catted=$(median <peer.times); cattedSpread=$(spread <peer.times)

# import of LEVEL03's map against export of the same level, taking turns in the same way.
exportIt() { "$tool" export LEVEL03.RVL -o again.tmj; }
importIt() { "$tool" import level03.tmj -o again.RVL; }
exportIt >/dev/null 2>&1; importIt >/dev/null 2>&1   # warm-up
cmp -s again.RVL LEVEL03.RVL && roundTrip="byte for byte" || roundTrip="DIFFERENT"
interleave importIt exportIt
imported=$(median <ours.times); importedSpread=$(spread <ours.times)
exported=$(median <peer.times); exportedSpread=$(spread <peer.times)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
met() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "yes" : "NO" }'; }
renderRatio=$(awk -v a="$ours" -v b="$peer" 'BEGIN { printf "%.3f", a / b }')
checkRatio=$(ratio "$checked" "$catted")
importRatio=$(ratio "$imported" "$exported")
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo
echo "brimstack-level beside peers, as whole processes (median of $runs interleaved runs after a"
echo "warm-up; the spread is the fastest to the slowest run)"
printf '%-46s %9s %15s %9s %15s %6s  %-7s %s\n' case time spread peer spread ratio goal met
printf '%-46s %6s ms %15s %6s ms %15s %6s  %-7s %s\n' \
  "render LEVEL03 vs tmxrasterizer of its .tmj" "$ours" "$oursSpread" "$peer" "$peerSpread" \
  "$renderRatio" "<= 0.07" "$(met "$renderRatio" 0.07)"
printf '%-46s %6s ms %15s %6s ms %15s %6s  %-7s %s\n' \
  "check of 1,000 files in one call vs cat of them" "$checked" "$checkedSpread" "$catted" \
  "$cattedSpread" "$checkRatio" "<= 1.2" "$(met "$checkRatio" 1.2)"
printf '%-46s %6s ms %15s %6s ms %15s %6s  %-7s %s\n' \
  "import of LEVEL03's map vs its export" "$imported" "$importedSpread" "$exported" \
  "$exportedSpread" "$importRatio" "<= 1.5" "$(met "$importRatio" 1.5)"
echo "import and export round trip: $roundTrip"
echo "pictures of render and tmxrasterizer: $same"
echo "PNG files: render $oursBytes bytes, tmxrasterizer $peerBytes bytes," \
  "no larger: $( [ "$oursBytes" -le "$peerBytes" ] && echo yes || echo NO )"
most() { printf '%s\n' "$@" | sort -n | tail -1; }
echo "render's peak memory: LEVEL03 scale 1 $(mib "$peakScale1") MiB, scale 4 $(mib "$peakScale4")" \
  "MiB ($scale4Bytes bytes); random tiles scale 1 $(mib "$randomPeak1") MiB, scale 4" \
  "$(mib "$randomPeak4") MiB ($random4Bytes bytes); at most 32 MiB:" \
  "$(met "$(most "$peakScale1" "$peakScale4" "$randomPeak1" "$randomPeak4")" $(( 32 * 1024 )))"
