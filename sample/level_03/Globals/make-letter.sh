#!/usr/bin/env bash
# Makes the page of the keeper's letter beside this recipe:   make-letter.sh <tools folder>
# letter.kim: a 600 x 500 sheet of warm paper with a darker edge, a few lines of the letter in
# DejaVu Serif and a red seal at the bottom right, drawn with ImageMagick and packed by
# kimpack from a 24-bit BMP. Without kimpack nothing is made; a letter.kim newer than this
# recipe and kimpack is kept.
set -euo pipefail
tools=$1
[ -x "$tools/kimpack" ] || exit 0
if [ -s letter.kim ] && [ letter.kim -nt "$0" ] && [ letter.kim -nt "$tools/kimpack" ]; then
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
convert -size 600x500 xc:'#efe2c0' \
  -stroke '#b89860' -strokewidth 10 -fill none -draw 'rectangle 5,5 594,494' \
  -stroke none -font "$font" -pointsize 26 -fill '#3a2810' \
  -annotate +50+80 'To whoever finds this,' \
  -pointsize 22 \
  -annotate +50+140 'the clock in the hall has stopped again.' \
  -annotate +50+180 'The key lies where the lamp cannot see it,' \
  -annotate +50+220 'and the box on the shelf keeps the rest.' \
  -annotate +50+300 'Do not wind the clock after dark.' \
  -annotate +320+380 '- the keeper' \
  -fill '#a02020' -draw 'circle 510,440 510,405' \
  -fill '#c04040' -draw 'circle 510,440 510,420' \
  -type TrueColor -depth 8 "BMP3:$work/letter.bmp"
"$tools/kimpack" -q 90 "$work/letter.bmp" "$work/letter.kim"
mv "$work/letter.kim" letter.kim
