#!/usr/bin/env bash
# Makes the Data folder the program plays from the sample game's sources.
#   build-data.sh <sample folder> <Data folder> <tools folder>
set -euo pipefail
src=$1
data=$2
tools=$3
mkdir -p "$data"
# Loose files that sit directly in Data.
for f in "$src"/*.xml; do
  [ -e "$f" ] && cp "$f" "$data/"
done
# The system package: everything under System, found as "system\..." (names lower-cased).
# A build without the package writer leaves the files loose, which the file system also reads.
if [ -x "$tools/kflpack" ]; then
  mkdir -p "$data/System"
  "$tools/kflpack" "$src/System" "$data/System/system.kfl" system
else
  mkdir -p "$data/System"
  cp -r "$src/System/." "$data/System/"
fi
bash "$src/make-sounds.sh" "$data/System/sound"
bash "$src/make-images.sh" "$data/System/images" "$tools"
