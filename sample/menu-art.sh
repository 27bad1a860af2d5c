# The menu screens' pictures, shared by the recipes of the system package and its language
# copies: buttons, panels and option boxes drawn with ImageMagick and packed with kimpack. Each
# picture is remade only when missing or older than the calling recipe, this file or kimpack.
# Sourced by a recipe whose first argument is the tools folder (`tools`); without kimpack the
# recipe stops here and makes nothing. It makes its own scratch folder, `work`.
tools=$1
[ -x "$tools/kimpack" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

menu_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
menu_light=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
menu_art=${BASH_SOURCE[0]}

menu_stale() {
  [ ! -s "$1" ] || [ "$0" -nt "$1" ] || [ "$menu_art" -nt "$1" ] || [ "$tools/kimpack" -nt "$1" ]
}

# menu_pack <bmp> <kim>: packs the picture and puts it in place.
menu_pack() {
  "$tools/kimpack" -q 92 "$1" "$work/packed.kim"
  mv "$work/packed.kim" "$2"
}

# menu_label <out.kim> <width> <height> <fill> <text colour> <text> [point size]
menu_label() {
  menu_stale "$1" || return 0
  convert -size "$2x$3" "xc:$4" -fill none -stroke '#d8c090' -strokewidth 2 \
    -draw "roundrectangle 1,1 $(($2 - 2)),$(($3 - 2)) 8,8" \
    -font "$menu_font" -pointsize "${7:-20}" -stroke none -fill "$5" -gravity center \
    -annotate +0+0 "$6" -type TrueColor -depth 8 "BMP3:$work/label.bmp"
  menu_pack "$work/label.bmp" "$1"
}

# menu_button <name> <width> <height> <text>: <name>_up, _focus and _off (disabled) pictures.
menu_button() {
  menu_label "$1_up.kim" "$2" "$3" '#2a2438' '#f0e8d0' "$4"
  menu_label "$1_focus.kim" "$2" "$3" '#5a3a28' '#fff4c0' "$4"
  menu_label "$1_off.kim" "$2" "$3" '#24222a' '#6a6470' "$4"
}

# menu_panel <out.kim> <width> <height> <heading>: a dark panel with its heading at the top.
menu_panel() {
  menu_stale "$1" || return 0
  convert -size "$2x$3" gradient:'#1c1a2c'-'#2c2034' -fill none -stroke '#c8a870' \
    -strokewidth 3 -draw "rectangle 4,4 $(($2 - 5)),$(($3 - 5))" \
    -font "$menu_font" -pointsize 30 -stroke none -fill '#f0d8a0' -gravity north \
    -annotate +0+18 "$4" -type TrueColor -depth 8 "BMP3:$work/panel.bmp"
  menu_pack "$work/panel.bmp" "$1"
}
