#!/usr/bin/env bash
# Makes the player character's spoken remarks beside this recipe: desk_first.mp3 (the desk at
# the first visit) and shelf_look.mp3 (the shelf, said every time), English speech from
# espeak-ng encoded by lame as 44.1 kHz mono MPEG-1 Layer III.
#   make-speech.sh <tools folder>   (run in its own folder; the tools are not used)
# Files newer than this recipe are kept.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

speak() {
  local out=$1 text=$2
  if [ -s "$out" ] && [ "$out" -nt "$0" ]; then return; fi
  espeak-ng -v en -s 150 -w "$work/speech.wav" "$text"
  lame --quiet -m m -b 64 --resample 44.1 "$work/speech.wav" "$work/$out"
  mv "$work/$out" "$out"
}

speak desk_first.mp3 "An old desk. Someone left a clock on it."
speak shelf_look.mp3 "Dusty books. Nothing I can read."
