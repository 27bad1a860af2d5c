#!/usr/bin/env bash
# Makes the items' pictures beside this recipe, drawn with ImageMagick and packed with kimpack,
# the shape itself being the alpha: per item a 48 x 48 icon for the inventory strip, a 32 x 32
# cursor picture and its highlighted form (outlined in yellow) for hovering something it
# combines with. Without kimpack nothing is made; pictures newer than this recipe and kimpack
# are kept.
#   make-items.sh <tools folder>   (run in its own folder)
set -euo pipefail
tools=$1
[ -x "$tools/kimpack" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, colour and ImageMagick drawing primitives on a 32 x 32 grid
items=(
  "key|goldenrod|circle 9,16 9,9 rectangle 14,14 29,18 rectangle 22,18 25,24 rectangle 27,18 29,22"
  "gem|limegreen|polygon 16,3 28,12 16,29 4,12"
  "box|sienna|rectangle 4,9 28,27 line 4,15 28,15 rectangle 14,13 18,19"
  "candle|ivory|rectangle 12,12 20,29 ellipse 16,7 3,5 0,360"
)
# picture: suffix, side, outline colour
forms=("icon|48|black" "cur|32|black" "curh|32|yellow")
for entry in "${items[@]}"; do
  IFS='|' read -r name colour draw <<<"$entry"
  for form in "${forms[@]}"; do
    IFS='|' read -r suffix side outline <<<"$form"
    out=${name}_$suffix.kim
    if [ -s "$out" ] && [ "$out" -nt "$0" ] && [ "$out" -nt "$tools/kimpack" ]; then continue; fi
    scale=$((side * 100 / 32))
    convert -size 32x32 xc:black -fill "$colour" -stroke "$outline" -strokewidth 2 \
      -draw "$draw" -resize "${scale}%" -type TrueColor -depth 8 "BMP3:$work/$name.bmp"
    convert -size 32x32 xc:black -fill white -stroke white -strokewidth 2 \
      -draw "$draw" -resize "${scale}%" -type TrueColor -depth 8 "BMP3:$work/$name-alpha.bmp"
    "$tools/kimpack" -q 95 -alpha "$work/$name-alpha.bmp" "$work/$name.bmp" "$work/$out"
    mv "$work/$out" "$out"
  done
done
