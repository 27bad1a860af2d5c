#!/usr/bin/env bash
# Makes the menus' interface sounds beside this recipe, under the names their banks open:
# mouse_over.mp3 (a soft tick as the pointer enters a button), on_click.mp3 (a short click),
# options_open.mp3 (a rising two-note chime) and options_close.mp3 (the same falling),
# extra_paper_in.mp3 and extra_paper_out.mp3 (a sheet of paper sliding in and out),
# select_item.mp3 (a light tap on an option), load.mp3 and save.mp3 (a low and a high bell). Each is synthesised with sox and encoded with lame as
# 44.1 kHz mono MPEG-1 Layer III; none is longer than a second.
#   make-sounds.sh <tools folder>   (run in its own folder; the tools are not used)
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# True when the file must be made (again): missing, empty or older than this recipe.
stale() { [ ! -s "$1" ] || [ "$0" -nt "$1" ]; }
# Encodes the wave of that name in the work folder into <name>.mp3 here.
encode() {
  lame --quiet -m m -b 96 --resample 44.1 "$work/$1.wav" "$work/$1.mp3"
  mv "$work/$1.mp3" "$1.mp3"
}
tone() { sox -n -r 44100 -c 1 "$@"; }

if stale mouse_over.mp3; then
  tone "$work/mouse_over.wav" synth 0.12 sine 1320 sine 1980 fade 0.005 0.12 0.1 gain -14
  encode mouse_over
fi

if stale on_click.mp3; then
  tone "$work/body.wav" synth 0.15 pluck C6 fade 0 0.15 0.12 gain -8
  tone "$work/tick.wav" synth 0.15 whitenoise gain -20 fade 0 0.15 0.14 highpass 3000
  sox -m "$work/body.wav" "$work/tick.wav" "$work/on_click.wav"
  encode on_click
fi

if stale options_open.mp3; then
  tone "$work/low.wav" synth 0.25 sine G5 fade 0.01 0.25 0.2 gain -12
  tone "$work/high.wav" synth 0.45 sine D6 fade 0.01 0.45 0.4 gain -12
  sox "$work/low.wav" "$work/high.wav" "$work/options_open.wav"
  encode options_open
fi

# Paper: filtered noise swelling and dying away; sliding out is quicker than sliding in.
if stale extra_paper_in.mp3; then
  tone "$work/extra_paper_in.wav" synth 0.6 pinknoise band 2500 1800 fade q 0.25 0.6 0.3 gain -10
  encode extra_paper_in
fi

if stale extra_paper_out.mp3; then
  tone "$work/extra_paper_out.wav" synth 0.45 pinknoise band 3200 2000 fade q 0.1 0.45 0.3 gain -10
  encode extra_paper_out
fi

if stale options_close.mp3; then
  tone "$work/high.wav" synth 0.25 sine D6 fade 0.01 0.25 0.2 gain -12
  tone "$work/low.wav" synth 0.45 sine G5 fade 0.01 0.45 0.4 gain -12
  sox "$work/high.wav" "$work/low.wav" "$work/options_close.wav"
  encode options_close
fi

if stale select_item.mp3; then
  tone "$work/select_item.wav" synth 0.08 pluck E6 fade 0 0.08 0.06 gain -10
  encode select_item
fi

if stale load.mp3; then
  tone "$work/load.wav" synth 0.7 pluck C5 fade 0 0.7 0.6 gain -8
  encode load
fi

if stale save.mp3; then
  tone "$work/save.wav" synth 0.7 pluck G5 fade 0 0.7 0.6 gain -8
  encode save
fi
