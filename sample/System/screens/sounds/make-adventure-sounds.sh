#!/usr/bin/env bash
# Makes the in-game interface's sounds beside this recipe, under the names its controller opens:
# click_on_button.mp3 (a dry click), dial_1.mp3 and dial_2.mp3 (the dial swinging away and back:
# a falling and a rising ratchet), clock_comes.mp3 and clock_goes.mp3 (a short brass swell up
# and down), fel_mp-es_tik.mp3 and fel_mp-es_tak.mp3 (the clock's tick and its lower tock).
# Made by sound-kit.sh; none is longer than a second.
#   make-adventure-sounds.sh <tools folder>   (run in its own folder; the tools are not used)
set -euo pipefail
source "$SAMPLE_SOURCE/sound-kit.sh"

sound click_on_button synth 0.08 whitenoise gain -12 highpass 2000 fade 0 0.08 0.07

# A ratchet: eight clicks, each a short square burst, the pitch walking down or up.
ratchet() {
  local name=$1 from=$2 to=$3 parts=()
  stale "$name.mp3" || return 0
  for i in 0 1 2 3 4 5 6 7; do
    local f=$((from + (to - from) * i / 7))
    tone "$work/$name-$i.wav" synth 0.03 square "$f" fade 0 0.03 0.025 gain -16
    tone "$work/$name-gap-$i.wav" trim 0 0.02
    parts+=("$work/$name-$i.wav" "$work/$name-gap-$i.wav")
  done
  sox "${parts[@]}" "$work/$name.wav"
  encode "$name"
}
ratchet dial_1 900 500
ratchet dial_2 500 900

sound clock_comes synth 0.6 sine 440-880 sine 660-1320 fade h 0.3 0.6 0.3 gain -14
sound clock_goes synth 0.6 sine 880-440 sine 1320-660 fade h 0.1 0.6 0.4 gain -14

sound fel_mp-es_tik synth 0.05 pluck 2200 fade 0 0.05 0.04 gain -10
sound fel_mp-es_tak synth 0.06 pluck 1400 fade 0 0.06 0.05 gain -10
