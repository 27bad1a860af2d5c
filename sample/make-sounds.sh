#!/usr/bin/env bash
# Makes the sample game's sounds: a short piece of music and a sound effect, synthesised with
# sox and encoded with lame as 44.1 kHz MPEG-1 Layer III (the engine plays only MPEG audio).
#   make-sounds.sh <output folder>
# Writes theme.mp3 (raw MPEG audio, stereo, about four seconds) and chime.wav (MPEG audio in a
# RIFF "data" chunk, mono, under half a second). Files newer than this recipe are kept.
set -euo pipefail
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# True when the file must be made (again).
stale() { [ ! -s "$1" ] || [ "$0" -nt "$1" ]; }

# Little-endian fields for the RIFF header.
byte() { printf "\\$(printf '%03o' $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }

if stale "$out/theme.mp3"; then
  # Eight plucked notes over a soft fifth, then a short fade.
  notes=(A3 C4 E4 A4 G4 E4 D4 E4)
  parts=()
  for i in "${!notes[@]}"; do
    sox -n -r 44100 -c 2 "$work/n$i.wav" synth 0.45 pluck "${notes[$i]}" gain -6
    parts+=("$work/n$i.wav")
  done
  sox "${parts[@]}" "$work/melody.wav"
  sox -n -r 44100 -c 2 "$work/pad.wav" synth 3.6 sine A2 sine E3 gain -18
  sox -m "$work/melody.wav" "$work/pad.wav" "$work/theme.wav" fade 0.05 3.6 0.6
  lame --quiet -m j -b 128 --resample 44.1 "$work/theme.wav" "$work/theme.mp3"
  mv "$work/theme.mp3" "$out/theme.mp3"
fi

if stale "$out/chime.wav"; then
  sox -n -r 44100 -c 1 "$work/chime.raw.wav" synth 0.35 sine E6 sine B6 fade 0 0.35 0.3 gain -8
  lame --quiet -m m -b 64 --resample 44.1 "$work/chime.raw.wav" "$work/chime.mp3"
  size=$(stat -c %s "$work/chime.mp3")
  {
    printf 'RIFF'; le32 $((4 + 8 + 30 + 8 + size)); printf 'WAVE'
    # fmt: MPEG Layer III, mono, 44100 Hz, 8000 bytes per second, the codec's twelve extra bytes.
    printf 'fmt '; le32 30
    le16 85; le16 1; le32 44100; le32 8000; le16 1; le16 0; le16 12
    le16 1; le32 2; le16 209; le16 1; le16 0
    printf 'data'; le32 "$size"
    cat "$work/chime.mp3"
  } > "$work/chime.wav"
  mv "$work/chime.wav" "$out/chime.wav"
fi
