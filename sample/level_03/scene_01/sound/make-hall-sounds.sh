#!/usr/bin/env bash
# Makes the hall's sounds with sox and lame beside this recipe:   make-hall-sounds.sh <tools>
# hall_music.mp3: about six seconds of slow low chords, stereo, 44.1 kHz MPEG-1 Layer III.
# steps.mp3: two soft thuds a third of a second apart, mono. Files newer than this recipe
# are kept.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stale() { [ ! -s "$1" ] || [ "$0" -nt "$1" ]; }
if stale hall_music.mp3; then
  sox -n -r 44100 -c 2 "$work/a.wav" synth 2 sine D3 sine A3 gain -16 fade 0.3 2 0.5
  sox -n -r 44100 -c 2 "$work/b.wav" synth 2 sine F3 sine C4 gain -16 fade 0.3 2 0.5
  sox -n -r 44100 -c 2 "$work/c.wav" synth 2 sine A2 sine E3 gain -16 fade 0.3 2 0.8
  sox "$work/a.wav" "$work/b.wav" "$work/c.wav" "$work/music.wav"
  lame --quiet -b 128 "$work/music.wav" "$work/music.mp3"
  mv "$work/music.mp3" hall_music.mp3
fi
if stale steps.mp3; then
  sox -n -r 44100 -c 1 "$work/thud.wav" synth 0.08 brownnoise gain -8 fade 0 0.08 0.07
  sox -n -r 44100 -c 1 "$work/gap.wav" trim 0 0.25
  sox "$work/thud.wav" "$work/gap.wav" "$work/thud.wav" "$work/steps.wav"
  lame --quiet -b 64 "$work/steps.wav" "$work/steps.mp3"
  mv "$work/steps.mp3" steps.mp3
fi
