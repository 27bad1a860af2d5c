#!/usr/bin/env bash
# Makes spot.jpg beside this recipe, the menus' spot light: 128 x 128, white in the middle
# falling off evenly to black at the edge's midpoints. The engine takes its grey level as
# alpha, so only the round spot shows. Made with ImageMagick; kept while newer than this recipe.
#   make-spot.sh <tools folder>   (run in its own folder; the tools are not used)
set -euo pipefail
out=spot.jpg
if [ -s "$out" ] && [ "$out" -nt "$0" ]; then exit 0; fi
convert -size 128x128 radial-gradient:white-black -type TrueColor -quality 92 "$out.tmp.jpg"
mv "$out.tmp.jpg" "$out"
