#!/usr/bin/env bash
# Makes the sample game's pictures with ImageMagick and packs them with the engine's writers:
#   make-images.sh <output folder> <tools folder>
# Writes title.kim (800 x 600, an evening sky over a hill with the game's name) and beacon.kan
# (eight 128 x 128 frames of a pulsing light on a transparent ground, 10 frames a second,
# looping). Pictures go to the packers as 24-bit BMP files, alpha as a grey BMP beside its
# colour: tools disagree on the row order of 32-bit TGA files, not on BMP. Without kimpack and
# kanpack nothing is made. Files newer than this recipe and the packers are kept.
set -euo pipefail
out=$1
tools=$2
[ -x "$tools/kimpack" ] && [ -x "$tools/kanpack" ] || exit 0
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The beacon's frames are drawn by the recipe the hall's lamp shares.
beacon=$(dirname "$0")/beacon.sh
source "$beacon"
stale() { [ ! -s "$1" ] || [ "$0" -nt "$1" ] || [ "$beacon" -nt "$1" ] || [ "$tools/kimpack" -nt "$1" ] || [ "$tools/kanpack" -nt "$1" ]; }
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
light=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

if stale "$out/title.kim"; then
  convert -size 800x600 gradient:'#101848'-'#e07830' \
    -fill '#f8e0a0' -draw 'circle 600,380 600,330' \
    -fill '#1c2a1c' -draw 'ellipse 250,640 520,200 0,360' \
    -fill '#283828' -draw 'ellipse 700,660 380,170 0,360' \
    -font "$font" -pointsize 120 -fill '#f0f0f0' -stroke '#202020' -strokewidth 3 \
    -gravity north -annotate +0+90 'VORN' \
    -font "$light" -pointsize 28 -stroke none -fill '#e0e0ff' -annotate +0+240 'sample data' \
    -type TrueColor -depth 8 "BMP3:$work/title.bmp"
  "$tools/kimpack" -q 90 "$work/title.bmp" "$work/title.kim"
  mv "$work/title.kim" "$out/title.kim"
fi

if stale "$out/beacon.kan"; then
  make_beacon "$work" "$tools"
  mv "$work/beacon.kan" "$out/beacon.kan"
fi
