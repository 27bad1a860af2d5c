#!/usr/bin/env bash
# Makes the in-game interface's pictures beside this recipe with ImageMagick and kimpack:
#   dial.kim        266 x 265, a brass dial with alpha; the interface swings it about its centre
#                   over the top-right corner while the panel changes
#   menu_up/down.kim, bag_up/down.kim, exit_up/down.kim   80 x 30 panel buttons with their labels
#   drawer.kim      520 x 90, the inventory drawer's wooden tray
#   left_up/disabled.kim, right_up/disabled.kim   28 x 40 drawer arrows (disabled: greyed)
#   subtitle_box.kim  700 x 90, a dark translucent box behind the subtitle
#   action_ico.kim  20 x 20, the hand icon on items that can be used from the inventory
# Pictures go to kimpack as 24-bit BMP, alpha as a grey BMP beside its colour. Without kimpack
# nothing is made; images newer than this recipe and kimpack are kept.
#   make-adventure.sh <tools folder>   (run in its own folder)
set -euo pipefail
tools=$1
[ -x "$tools/kimpack" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

stale() { [ ! -s "$1" ] || [ "$0" -nt "$1" ] || [ "$tools/kimpack" -nt "$1" ]; }
# pack <name> [alpha]: $work/<name>.bmp (and $work/<name>-alpha.bmp) into <name>.kim here.
pack() {
  if [ "${2:-}" = alpha ]; then
    "$tools/kimpack" -q 95 -alpha "$work/$1-alpha.bmp" "$work/$1.bmp" "$work/$1.kim"
  else
    "$tools/kimpack" -q 95 "$work/$1.bmp" "$work/$1.kim"
  fi
  mv "$work/$1.kim" "$1.kim"
}
# picture <name> <ImageMagick arguments producing the picture>
picture() {
  local name=$1
  shift
  convert "$@" -type TrueColor -depth 8 "BMP3:$work/$name.bmp"
}

if stale dial.kim; then
  picture dial -size 266x265 xc:black \
    -fill '#b08a3c' -stroke '#5a4318' -strokewidth 6 -draw 'circle 133,132 133,6' \
    -fill '#d8b868' -stroke none -draw 'circle 133,132 133,40' \
    -stroke '#5a4318' -strokewidth 5 -draw 'line 133,20 133,60 line 20,132 60,132 line 206,132 246,132 line 133,204 133,244' \
    -fill '#5a4318' -stroke none -draw 'circle 133,132 133,118'
  convert -size 266x265 xc:black -fill white -draw 'circle 133,132 133,3' \
    -type TrueColor -depth 8 "BMP3:$work/dial-alpha.bmp"
  pack dial alpha
fi

# button <name> <label> <fill>: the up picture, and a darker, pressed-in down picture.
button() {
  local name=$1 label=$2 fill=$3
  for state in up down; do
    local out=${name}_$state
    stale "$out.kim" || continue
    local shade=$fill offset=+0+0
    if [ "$state" = down ]; then shade='#3a2a10'; offset=+1+1; fi
    picture "$out" -size 80x30 xc:"$shade" -fill none -stroke '#e8d8a0' -strokewidth 2 \
      -draw 'rectangle 1,1 78,28' -font "$font" -pointsize 14 -fill '#f4ecd0' -stroke none \
      -gravity center -annotate "$offset" "$label"
    pack "$out"
  done
}
button menu Menu '#6a4a20'
button bag Bag '#6a4a20'
button exit Exit '#6a2a20'

if stale drawer.kim; then
  picture drawer -size 520x90 gradient:'#7a5228'-'#4a2e12' \
    -fill none -stroke '#2a1808' -strokewidth 4 -draw 'rectangle 2,2 517,87' \
    -stroke '#a07840' -strokewidth 1 -draw 'line 6,84 513,84'
  pack drawer
fi

# arrow <name> <polygon>: the up picture and a greyed disabled one.
arrow() {
  local name=$1 shape=$2
  for state in up disabled; do
    local out=${name}_$state
    stale "$out.kim" || continue
    local colour='#f0d890'
    [ "$state" = disabled ] && colour='#6a5a40'
    picture "$out" -size 28x40 xc:'#4a2e12' -fill "$colour" -draw "polygon $shape"
    pack "$out"
  done
}
arrow left '22,4 6,20 22,36'
arrow right '6,4 22,20 6,36'

if stale subtitle_box.kim; then
  picture subtitle_box -size 700x90 xc:'#101018' \
    -fill none -stroke '#8080a0' -strokewidth 2 -draw 'roundrectangle 1,1 698,88 10,10'
  convert -size 700x90 xc:'#a0a0a0' -type TrueColor -depth 8 "BMP3:$work/subtitle_box-alpha.bmp"
  pack subtitle_box alpha
fi

if stale action_ico.kim; then
  picture action_ico -size 20x20 xc:black -fill '#f8e070' -stroke '#403010' -strokewidth 1 \
    -draw 'roundrectangle 4,8 16,18 3,3 rectangle 5,2 7,10 rectangle 8,1 10,10 rectangle 11,2 13,10'
  convert -size 20x20 xc:black -fill white -draw 'roundrectangle 3,7 17,19 3,3 rectangle 4,1 14,10' \
    -type TrueColor -depth 8 "BMP3:$work/action_ico-alpha.bmp"
  pack action_ico alpha
fi
