# What the sound recipes share: short interface sounds synthesised with sox and encoded with
# lame as 44.1 kHz mono MPEG-1 Layer III beside the calling recipe. Each sound is remade only
# when missing, empty or older than the calling recipe or this file.
# Sourced by a recipe running in its own folder; it makes its own scratch folder, `work`.
sound_kit=${BASH_SOURCE[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# True when the file must be made (again).
stale() { [ ! -s "$1" ] || [ "$0" -nt "$1" ] || [ "$sound_kit" -nt "$1" ]; }
# Encodes the wave of that name in the work folder into <name>.mp3 here.
encode() {
  lame --quiet -m m -b 96 --resample 44.1 "$work/$1.wav" "$work/$1.mp3"
  mv "$work/$1.mp3" "$1.mp3"
}
tone() { sox -n -r 44100 -c 1 "$@"; }

# sound <name> <sox synth arguments...>: <name>.mp3 from one synthesised tone.
sound() {
  local name=$1
  shift
  stale "$name.mp3" || return 0
  tone "$work/$name.wav" "$@"
  encode "$name"
}
