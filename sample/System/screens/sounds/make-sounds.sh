#!/usr/bin/env bash
# Makes the menus' interface sounds beside this recipe, under the names their banks open:
# mouse_over.mp3 (a soft tick as the pointer enters a button), on_click.mp3 (a short click),
# options_open.mp3 (a rising two-note chime) and options_close.mp3 (the same falling),
# extra_paper_in.mp3 and extra_paper_out.mp3 (a sheet of paper sliding in and out),
# select_item.mp3 (a light tap on an option), load.mp3 and save.mp3 (a low and a high bell).
# Each is made by sound-kit.sh; none is longer than a second.
#   make-sounds.sh <tools folder>   (run in its own folder; the tools are not used)
set -euo pipefail
source "$SAMPLE_SOURCE/sound-kit.sh"

sound mouse_over synth 0.12 sine 1320 sine 1980 fade 0.005 0.12 0.1 gain -14

if stale on_click.mp3; then
  tone "$work/body.wav" synth 0.15 pluck C6 fade 0 0.15 0.12 gain -8
  tone "$work/tick.wav" synth 0.15 whitenoise gain -20 fade 0 0.15 0.14 highpass 3000
  sox -m "$work/body.wav" "$work/tick.wav" "$work/on_click.wav"
  encode on_click
fi

# A chime: a short note and a longer one after it.
chime() {
  local name=$1
  stale "$name.mp3" || return 0
  tone "$work/first.wav" synth 0.25 sine "$2" fade 0.01 0.25 0.2 gain -12
  tone "$work/second.wav" synth 0.45 sine "$3" fade 0.01 0.45 0.4 gain -12
  sox "$work/first.wav" "$work/second.wav" "$work/$name.wav"
  encode "$name"
}
chime options_open G5 D6

# Paper: filtered noise swelling and dying away; sliding out is quicker than sliding in.
sound extra_paper_in synth 0.6 pinknoise band 2500 1800 fade q 0.25 0.6 0.3 gain -10

sound extra_paper_out synth 0.45 pinknoise band 3200 2000 fade q 0.1 0.45 0.3 gain -10

chime options_close D6 G5

sound select_item synth 0.08 pluck E6 fade 0 0.08 0.06 gain -10

sound load synth 0.7 pluck C5 fade 0 0.7 0.6 gain -8

sound save synth 0.7 pluck G5 fade 0 0.7 0.6 gain -8
