#!/usr/bin/env bash
# Writes the seeds of fuzz_mpeg and fuzz_mpeg_layer3 from the sample game's sounds and a short
# VBR file, each behind the first bytes that make the target take it as a whole file.
#   mpeg-seeds.sh <corpus folder> <sample folder>
set -euo pipefail
corpus=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$sample/make-sounds.sh" "$work"
# Two plucked notes and a fade to silence, which makes lame's bit rate climb and fall.
sox -n -r 22050 -c 2 "$work/notes.wav" synth 0.8 pluck A3 pluck E4 fade 0 0.8 0.6 gain -6
lame --quiet -m j -V 5 "$work/notes.wav" "$work/vbr.mp3"
mkdir -p "$corpus/mpeg" "$corpus/mpeg_layer3"
# The theme's first 6000 bytes (some 14 frames) keep a run short enough to fuzz quickly.
head -c 6000 "$work/theme.mp3" > "$work/theme-start.mp3"
# fuzz_mpeg: a first byte with its top bit set sends the rest through the sound-file detection.
for f in theme-start.mp3 chime.wav vbr.mp3; do
  { printf '\200'; cat "$work/$f"; } > "$corpus/mpeg/$f"
done
# fuzz_mpeg_layer3: both top bits of the first byte set take the file after two bytes; the
# second byte's top bit turns the line equaliser on.
{ printf '\300\000'; cat "$work/theme-start.mp3"; } > "$corpus/mpeg_layer3/theme-start.mp3"
{ printf '\300\200'; cat "$work/vbr.mp3"; } > "$corpus/mpeg_layer3/vbr.mp3"
