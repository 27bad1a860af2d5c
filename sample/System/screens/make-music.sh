#!/usr/bin/env bash
# Makes the menus' music, interface.mp3 beside this recipe: a slow, quiet loop of about eight
# seconds (a pad over a low drone with a few bell notes), synthesised with sox and encoded with
# lame as 44.1 kHz stereo MPEG-1 Layer III. Its ends are silent, so the loop has no click.
#   make-music.sh <tools folder>   (run in its own folder; the tools are not used)
set -euo pipefail
out=interface.mp3
# Kept while it is newer than this recipe.
if [ -s "$out" ] && [ "$out" -nt "$0" ]; then exit 0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -c 2 "$work/pad.wav" synth 8 sine D3 sine A3 tremolo 0.25 40 gain -16
sox -n -r 44100 -c 2 "$work/drone.wav" synth 8 sine D2 gain -20
parts=()
for note in F4 A4 D5 C5; do
  sox -n -r 44100 -c 2 "$work/$note.wav" synth 2 pluck "$note" fade 0 2 1.6 gain -10
  parts+=("$work/$note.wav")
done
sox "${parts[@]}" "$work/bells.wav"
sox -m "$work/pad.wav" "$work/drone.wav" "$work/bells.wav" "$work/loop.wav" fade h 1 8 1
lame --quiet -m j -b 112 --resample 44.1 "$work/loop.wav" "$work/$out"
mv "$work/$out" "$out"
