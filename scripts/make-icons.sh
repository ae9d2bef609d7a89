#!/usr/bin/env bash
# Redraws the program's icon from our own door tile (878 of RVLTILES.bmp) into packaging/icons:
# hicolor PNGs (NxN.png, N in 16 22 24 32 48 64 128 256) and the Windows brimstack.ico.
#
# The tile is 16 x 16 pixel art, so every size is the tile scaled by a whole number with no
# smoothing (each pixel an exact square), centred on a transparent square where no whole number
# fits (22 and 24 take it at 1 x). Its black surround, which the sheet has behind every tile, is
# made transparent; the door's own outline is a dark grey and stays. Needs ImageMagick and icoutils
# (scripts/install-deps.sh --icons). The results are committed; run this again after a change to
# the tile.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$top/packaging/icons"}
sheet=$top/assets/BKResources/RVLTILES.bmp
tile=878
columns=13  # tiles a row of the sheet, 16 pixels each
x=$(((tile % columns) * 16))
y=$(((tile / columns) * 16))

mkdir -p "$out"
for size in 16 22 24 32 48 64 128 256; do
  factor=$((size / 16))
  # -strip and the fixed PNG colour type keep the files the same from run to run.
  # The sheet is a palette bitmap, whose colours take no alpha: the tile is made true colour
  # before its black becomes transparent, or every pixel stays opaque.
  convert "$sheet" -crop "16x16+$x+$y" +repage -type TrueColor -transparent '#000000' \
    -filter point -scale "$((16 * factor))x$((16 * factor))" \
    -background none -gravity center -extent "${size}x$size" \
    -strip -define png:color-type=6 "PNG32:$out/${size}x$size.png"
done
# The 256 x 256 image is stored as PNG inside the .ico (-r), as Windows expects of that size.
icotool -c -b 32 -o "$out/brimstack.ico" "$out/16x16.png" "$out/32x32.png" "$out/48x48.png" \
  -r "$out/256x256.png"
echo "make-icons: $(ls "$out" | tr '\n' ' ')"
