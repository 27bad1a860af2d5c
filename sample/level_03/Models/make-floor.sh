#!/usr/bin/env bash
# Makes the floor's stone texture with ImageMagick and its model with kmspack, beside this
# recipe:   make-floor.sh <tools folder>
# floor_stone.jpg: 256 x 256 grey flagstones, four to a tile, with dark joints. floor.kms:
# floor.obj converted; the scene's occluders and shadow receivers. Files newer than this
# recipe, their sources and kmspack are kept; without kmspack the model is not made.
set -euo pipefail
tools=$1
if [ ! -s floor_stone.jpg ] || [ "$0" -nt floor_stone.jpg ]; then
  convert -size 256x256 xc:'#8e8b85' -seed 7 -attenuate 0.35 +noise Gaussian \
    -fill '#83807a' -draw 'rectangle 0,0 127,127' -draw 'rectangle 128,128 255,255' \
    -seed 11 -attenuate 0.25 +noise Gaussian \
    -stroke '#4e4c48' -strokewidth 6 -fill none -draw 'line 0,128 255,128' \
    -draw 'line 128,0 128,255' -draw 'rectangle 0,0 255,255' \
    -type TrueColor -quality 90 floor_stone.jpg
fi
if [ -x "$tools/kmspack" ]; then
  if [ ! -s floor.kms ] || [ "$0" -nt floor.kms ] || [ floor.obj -nt floor.kms ] ||
     [ "$tools/kmspack" -nt floor.kms ]; then
    "$tools/kmspack" floor.obj floor.kms.new
    mv floor.kms.new floor.kms
  fi
fi
