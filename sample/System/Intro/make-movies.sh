#!/usr/bin/env bash
# Makes the logo movies the program plays at start, loose beside this recipe:
#   make-movies.sh <tools folder>
# publisher.kmv (600 x 300, a blue field with the publisher's name), studio.kmv (320 x 240, the
# studio's name fading in) and Vorn.kmv (800 x 600, the title under a light sweeping across),
# each 3 seconds at 25 frames a second with a short sox jingle encoded by lame. Frames go to
# kmvpack as 24-bit BMP files. Without kmvpack nothing is made; movies newer than this recipe
# and kmvpack are kept.
set -euo pipefail
tools=$1
[ -x "$tools/kmvpack" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stale() { [ ! -s "$1" ] || [ "$0" -nt "$1" ] || [ "$tools/kmvpack" -nt "$1" ]; }
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
frames=75

# A jingle of `seconds` from a chord of the given notes, faded out, as MPEG-1 Layer III.
jingle() {
  local out=$1
  shift
  sox -q -n -r 44100 -c 1 "$work/jingle.wav" synth 3 "$@" fade q 0.05 3 1.2 gain -8
  lame --quiet -m m -b 64 --resample 44.1 "$work/jingle.wav" "$out"
}

if stale publisher.kmv; then
  convert -size 600x300 xc:'#1a3c8c' -font "$font" -pointsize 44 -fill '#f0f0ff' \
    -gravity center -annotate +0+0 'NORTHWIND' -type TrueColor -depth 8 "BMP3:$work/pub.bmp"
  jingle "$work/pub.mp3" pluck C4 pluck E4 pluck G4
  list=()
  for ((i = 0; i < frames; i++)); do list+=("$work/pub.bmp"); done
  "$tools/kmvpack" "$work/publisher.kmv" "$work/pub.mp3" "${list[@]}"
  mv "$work/publisher.kmv" publisher.kmv
fi

if stale studio.kmv; then
  list=()
  # The name fades in over the first second in five steps, then stays.
  for step in 0 1 2 3 4 5; do
    level=$((step * 20))
    convert -size 320x240 xc:'#101010' -font "$font" -pointsize 36 \
      -fill "gray$((level * 9 / 10 + 5))" -gravity center -annotate +0+0 'KESTREL' \
      -type TrueColor -depth 8 "BMP3:$work/studio$step.bmp"
  done
  for ((i = 0; i < frames; i++)); do
    step=$((i / 5))
    [ $step -gt 5 ] && step=5
    list+=("$work/studio$step.bmp")
  done
  jingle "$work/studio.mp3" sine A3 sine E4
  "$tools/kmvpack" "$work/studio.kmv" "$work/studio.mp3" "${list[@]}"
  mv "$work/studio.kmv" studio.kmv
fi

if stale Vorn.kmv; then
  convert -size 800x600 gradient:'#0a0f30'-'#301838' -font "$font" -pointsize 140 \
    -fill '#c8c8d8' -gravity center -annotate +0+0 'VORN' -type TrueColor -depth 8 \
    "$work/title.png"
  # A soft vertical band, dark at its edges and brightest in its middle.
  convert -size 600x240 gradient:black-'#b0a070' -rotate -90 \( +clone -flop \) +append \
    "$work/light.png"
  list=()
  # The light crosses the screen once, 14 pixels a frame.
  for ((i = 0; i < frames; i++)); do
    x=$((i * 14 - 480))
    convert "$work/title.png" "$work/light.png" -geometry "+$x+0" -compose screen -composite \
      -type TrueColor -depth 8 "BMP3:$work/vorn$i.bmp"
    list+=("$work/vorn$i.bmp")
  done
  jingle "$work/vorn.mp3" sine D3 sine A3 sine F4
  "$tools/kmvpack" "$work/Vorn.kmv" "$work/vorn.mp3" "${list[@]}"
  mv "$work/Vorn.kmv" Vorn.kmv
fi
