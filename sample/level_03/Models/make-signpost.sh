#!/usr/bin/env bash
# Makes the signpost's model with kmspack and its animation with ksapack, beside this recipe:
#   make-signpost.sh <tools folder>
# signpost.kms: signpost.obj converted. signpost.ksa: signpost.ksa.txt written out. Files newer
# than this recipe, their sources and the tool are kept; without a tool its file is not made.
set -euo pipefail
tools=$1
# remake <tool> <source> <output>
remake() {
  local tool=$tools/$1 source=$2 out=$3
  [ -x "$tool" ] || return 0
  if [ ! -s "$out" ] || [ "$0" -nt "$out" ] || [ "$source" -nt "$out" ] || [ "$tool" -nt "$out" ]; then
    "$tool" "$source" "$out.new"
    mv "$out.new" "$out"
  fi
}
remake kmspack signpost.obj signpost.kms
remake ksapack signpost.ksa.txt signpost.ksa
