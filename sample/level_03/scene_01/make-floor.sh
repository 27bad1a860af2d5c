#!/usr/bin/env bash
# Makes the hall's scene model with kmspack beside this recipe:   make-floor.sh <tools folder>
# floor.kms: the level's Models/floor.obj converted; the scene model only gives occluders and
# shadow receivers, so the floor's materials stay with the level's own copy. A file newer than
# this recipe, its source and kmspack is kept; without kmspack the model is not made.
set -euo pipefail
tools=$1
source=../Models/floor.obj
[ -x "$tools/kmspack" ] || exit 0
if [ ! -s floor.kms ] || [ "$0" -nt floor.kms ] || [ $source -nt floor.kms ] ||
   [ "$tools/kmspack" -nt floor.kms ]; then
  "$tools/kmspack" $source floor.kms.new
  mv floor.kms.new floor.kms
fi
