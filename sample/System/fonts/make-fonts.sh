#!/usr/bin/env bash
# Makes the interface's bitmap fonts, font0.kfn to font8.kfn beside this recipe, with the
# engine's font writer over the DejaVu faces (fonts-dejavu-core). fonts.xml lists them in this
# order; the menus and widgets address them by that index. Without fontpack nothing is made.
# Fonts newer than this recipe and the writer are kept.
#   make-fonts.sh <tools folder>   (run in its own folder)
set -euo pipefail
tools=$1
[ -x "$tools/fontpack" ] || exit 0
faces=/usr/share/fonts/truetype/dejavu
# index face size
fonts=(
  "0 DejaVuSans.ttf 14"
  "1 DejaVuSans-Bold.ttf 14"
  "2 DejaVuSans.ttf 12"
  "3 DejaVuSans-Bold.ttf 18"
  "4 DejaVuSerif.ttf 16"
  "5 DejaVuSans.ttf 16"
  "6 DejaVuSansCondensed.ttf 13"
  "7 DejaVuSerif-Bold.ttf 28"
  "8 DejaVuSans-Bold.ttf 22"
)
for entry in "${fonts[@]}"; do
  read -r index face size <<<"$entry"
  out=font$index.kfn
  if [ -s "$out" ] && [ "$out" -nt "$0" ] && [ "$out" -nt "$tools/fontpack" ]; then continue; fi
  "$tools/fontpack" "$faces/$face" "$size" "$out.tmp"
  mv "$out.tmp" "$out"
done
