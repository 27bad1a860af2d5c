#!/usr/bin/env bash
# Makes the desk's clock cutscene, clock.kmv beside this recipe: 600 x 300 (shown stretched to
# 800 x 400 between black bands), 3 seconds at 25 frames a second, a clock face whose hand
# turns a quarter each second over a ticking soundtrack with three strikes at its end, made
# with ImageMagick and sox, encoded by lame and packed by kmvpack. Its subtitles are
# Movie\clock_<language>.srt in the language packages. Without kmvpack nothing is made; a
# movie newer than this recipe and kmvpack is kept.
#   make-clock.sh <tools folder>
set -euo pipefail
tools=$1
[ -x "$tools/kmvpack" ] || exit 0
out=clock.kmv
if [ -s "$out" ] && [ "$out" -nt "$0" ] && [ "$out" -nt "$tools/kmvpack" ]; then exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=75

# Four hand positions, one per second; each frame takes the one of its second.
for step in 0 1 2 3; do
  angle=$((step * 90))
  convert -size 600x300 xc:'#3a2a1a' -fill '#e8e0c8' -stroke '#201810' -strokewidth 6 \
    -draw 'circle 300,150 300,30' -stroke '#201810' -strokewidth 10 \
    -draw "translate 300,150 rotate $angle line 0,0 0,-95" \
    -fill '#201810' -draw 'circle 300,150 300,162' \
    -type TrueColor -depth 8 "BMP3:$work/clock$step.bmp"
done
list=()
for ((i = 0; i < frames; i++)); do list+=("$work/clock$((i / 25)).bmp"); done

# A tick every half second for two seconds, then three strikes of a low bell.
sox -q -n -r 44100 -c 1 "$work/tick.wav" synth 0.03 square 2200 fade 0 0.03 0.02 gain -12 pad 0 0.47
sox -q "$work/tick.wav" "$work/tick.wav" "$work/tick.wav" "$work/tick.wav" "$work/ticks.wav"
sox -q -n -r 44100 -c 1 "$work/strike.wav" synth 0.33 pluck A2 fade 0 0.33 0.2 gain -6
sox -q "$work/ticks.wav" "$work/strike.wav" "$work/strike.wav" "$work/strike.wav" "$work/track.wav" \
  pad 0 0.1
lame --quiet -m m -b 64 --resample 44.1 "$work/track.wav" "$work/clock.mp3"
"$tools/kmvpack" "$work/$out" "$work/clock.mp3" "${list[@]}"
mv "$work/$out" "$out"
