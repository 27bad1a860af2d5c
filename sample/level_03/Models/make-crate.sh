#!/usr/bin/env bash
# Makes the crate's wood texture with ImageMagick and its model with kmspack, beside this
# recipe:   make-crate.sh <tools folder>
# crate_wood.jpg: 256 x 256 brown planks with dark seams and a frame. crate.kms: crate.obj
# converted. Files newer than this recipe, their sources and kmspack are kept; without kmspack
# the model is not made.
set -euo pipefail
tools=$1
if [ ! -s crate_wood.jpg ] || [ "$0" -nt crate_wood.jpg ]; then
  convert -size 256x256 xc:'#a0703c' \
    -fill '#8c5e30' -draw 'rectangle 0,64 255,127' -draw 'rectangle 0,192 255,255' \
    -fill '#4a2e14' -draw 'rectangle 0,62 255,65' -draw 'rectangle 0,126 255,129' \
    -draw 'rectangle 0,190 255,193' \
    -stroke '#3c2410' -strokewidth 12 -fill none -draw 'rectangle 6,6 249,249' \
    -type TrueColor -quality 92 crate_wood.jpg
fi
if [ -x "$tools/kmspack" ]; then
  if [ ! -s crate.kms ] || [ "$0" -nt crate.kms ] || [ crate.obj -nt crate.kms ] ||
     [ "$tools/kmspack" -nt crate.kms ]; then
    "$tools/kmspack" crate.obj crate.kms.new
    mv crate.kms.new crate.kms
  fi
fi
