#!/usr/bin/env bash
# Makes the hall's panorama beside this recipe:   make-hall.sh <tools folder>
# hall.kpn: six 768 x 768 faces drawn with ImageMagick, each a flat colour of its own under a
# grid of lines 96 pixels apart (none crosses a face's centre), with its letter by the top
# edge: N (north, face 0), W, S, E, U (up), D (down). Overlay "door": a 200 x 300 wooden door
# on the north face at (284, 234), over the face's centre. Overlay "lamp": the sample's pulsing
# beacon (eight 128 x 128 frames, 10 a second, looping, drawn by beacon.sh, as for
# System\images\beacon.kan) on the south face at (320, 120), above its centre. Faces go to the
# packers as 24-bit BMP, the beacon's alpha as a grey BMP beside its colour. Without kpnpack
# and kanpack nothing is made; a hall.kpn newer than this recipe and the packers is kept.
set -euo pipefail
tools=$1
# The recipe runs from a staged copy of the level, so the beacon it shares with make-images.sh
# is found through the sample folder build-data.sh names.
beacon=$SAMPLE_SOURCE/beacon.sh
source "$beacon"
[ -x "$tools/kpnpack" ] && [ -x "$tools/kanpack" ] || exit 0
if [ -s hall.kpn ] && [ hall.kpn -nt "$0" ] && [ hall.kpn -nt "$beacon" ] &&
   [ hall.kpn -nt "$tools/kpnpack" ] &&
   [ hall.kpn -nt "$tools/kanpack" ]; then
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

grid=()
for p in 48 144 240 336 432 528 624 720; do
  grid+=(-draw "line $p,0 $p,767" -draw "line 0,$p 767,$p")
done
face() {  # name letter colour line-colour
  convert -size 768x768 xc:"$3" -stroke "$4" -strokewidth 3 "${grid[@]}" \
    -stroke none -font "$font" -pointsize 96 -fill '#f4f4f4' -gravity north \
    -annotate +0+4 "$2" -type TrueColor -depth 8 "BMP3:$work/$1.bmp"
}
face north N '#b03030' '#802020'
face west W '#30a040' '#207030'
face south S '#3050b0' '#203880'
face east E '#c0a020' '#907810'
face top U '#30a0b0' '#207880'
face bottom D '#a040a0' '#702870'

convert -size 200x300 xc:'#6a4020' \
  -fill '#7e5030' -draw 'rectangle 20,20 179,135' -draw 'rectangle 20,165 179,279' \
  -stroke '#3a2010' -strokewidth 8 -fill none -draw 'rectangle 4,4 195,295' \
  -stroke none -fill '#d8c060' -draw 'circle 170,160 170,150' \
  -type TrueColor -depth 8 "BMP3:$work/door.bmp"

make_beacon "$work" "$tools"

"$tools/kpnpack" -q 90 "$work/hall.kpn" \
  "$work/north.bmp" "$work/west.bmp" "$work/south.bmp" "$work/east.bmp" \
  "$work/top.bmp" "$work/bottom.bmp" \
  -node door "0:284,234:$work/door.bmp" \
  -node lamp "2:320,120:$work/beacon.kan"
mv "$work/hall.kpn" hall.kpn
