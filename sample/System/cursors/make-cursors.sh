#!/usr/bin/env bash
# Makes the game's mouse cursors beside this recipe, one 32 x 32 .kim image with alpha per
# kind, drawn with ImageMagick (white shapes outlined in black) and packed with kimpack; the
# shape itself is the alpha. cursors.xml lists them in the order of the cursor kinds with
# their hotspots. Without kimpack nothing is made; images newer than this recipe and kimpack
# are kept.
#   make-cursors.sh <tools folder>   (run in its own folder)
set -euo pipefail
tools=$1
[ -x "$tools/kimpack" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name and ImageMagick drawing primitives
cursors=(
  "arrow|polygon 1,1 1,23 7,18 11,27 15,25 11,16 18,16"
  "std|circle 16,16 16,9 circle 16,16 16,14"
  "move|polygon 16,2 27,14 20,14 20,28 12,28 12,14 5,14"
  "action|circle 16,16 16,5 polygon 16,9 23,16 16,23 9,16"
  "talk|ellipse 16,13 13,9 0,360 polygon 9,19 6,29 16,21"
  "look|ellipse 16,16 14,8 0,360 circle 16,16 16,12"
  "take|rectangle 8,12 24,28 rectangle 8,4 11,14 rectangle 12,2 15,14 rectangle 16,3 19,14 rectangle 20,5 23,14"
  "back|polygon 16,29 27,17 20,17 20,3 12,3 12,17 5,17"
  "pointer|polygon 2,2 28,12 16,15 12,28"
  "wait|polygon 7,3 25,3 16,16 25,29 7,29 16,16"
  "null|"
  "left|polygon 2,16 14,5 14,12 29,12 29,20 14,20 14,27"
  "right|polygon 30,16 18,5 18,12 3,12 3,20 18,20 18,27"
  "rotation|circle 16,16 16,4 fill black circle 16,16 16,10 fill white polygon 22,0 31,9 20,11"
  "map|rectangle 4,6 28,26 line 12,6 12,26 line 20,6 20,26"
  "down|polygon 16,30 28,18 20,18 20,3 12,3 12,18 4,18"
  "up|polygon 16,2 28,14 20,14 20,29 12,29 12,14 4,14"
)
for entry in "${cursors[@]}"; do
  name=${entry%%|*}
  draw=${entry#*|}
  out=$name.kim
  if [ -s "$out" ] && [ "$out" -nt "$0" ] && [ "$out" -nt "$tools/kimpack" ]; then continue; fi
  colour=(convert -size 32x32 xc:black)
  mask=(convert -size 32x32 xc:black)
  if [ -n "$draw" ]; then
    colour+=(-fill white -stroke black -strokewidth 2 -draw "$draw")
    mask+=(-fill white -stroke white -strokewidth 2 -draw "$draw")
  fi
  "${colour[@]}" -type TrueColor -depth 8 "BMP3:$work/$name.bmp"
  "${mask[@]}" -type TrueColor -depth 8 "BMP3:$work/$name-alpha.bmp"
  "$tools/kimpack" -q 95 -alpha "$work/$name-alpha.bmp" "$work/$name.bmp" "$work/$out"
  mv "$work/$out" "$out"
done
