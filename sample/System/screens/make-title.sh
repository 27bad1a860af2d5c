#!/usr/bin/env bash
# Puts the title picture beside the main menu's screen file, which names its background
# relative to its own folder: a copy of images/title.kim (made by make-images.sh before the
# recipes run). Kept while it is newer than the picture and this recipe.
#   make-title.sh <tools folder>   (run in its own folder; the tools are not used)
set -euo pipefail
src=../images/title.kim
out=title.kim
[ -s "$src" ] || exit 0
if [ -s "$out" ] && [ "$out" -nt "$src" ] && [ "$out" -nt "$0" ]; then exit 0; fi
cp "$src" "$out.tmp"
mv "$out.tmp" "$out"
