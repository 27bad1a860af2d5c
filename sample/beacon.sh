# Sourced by the recipes that need the sample's pulsing beacon, so that System\images\beacon.kan
# and the hall's "lamp" overlay stay one picture.
#   make_beacon <work folder> <tools folder>   writes <work folder>/beacon.kan
# Eight 128 x 128 frames of a light on a transparent ground, 10 a second, looping; each frame
# goes to kanpack as a 24-bit BMP with its alpha as a grey BMP beside it.
make_beacon() {
  local work=$1 tools=$2 i r
  local frames=()
  for i in 0 1 2 3 4 5 6 7; do
    # The glow swells over the first half of the cycle and fades over the second.
    r=$((20 + (i < 4 ? i : 8 - i) * 10))
    convert -size 128x128 xc:none \
      -fill 'rgba(255,200,80,0.35)' -draw "circle 64,64 64,$((64 - r - 12))" \
      -fill 'rgba(255,230,150,0.8)' -draw "circle 64,64 64,$((64 - r))" \
      -fill '#fffbe8' -draw 'circle 64,64 64,52' \
      -depth 8 "$work/beacon$i.png"
    convert "$work/beacon$i.png" -alpha off -type TrueColor "BMP3:$work/beacon$i.bmp"
    convert "$work/beacon$i.png" -alpha extract -type TrueColor "BMP3:$work/beacon$i-alpha.bmp"
    frames+=("$work/beacon$i.bmp,$work/beacon$i-alpha.bmp")
  done
  "$tools/kanpack" -fps 10 -loop -q 90 "$work/beacon.kan" "${frames[@]}"
}
