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
# Generated assets are made into a staging copy of System (each recipe remakes only what is
# stale), which is then packed whole into the system package, found as "system\..." with names
# lower-cased. A build without the package writer leaves the files loose, which the file system
# also reads.
stage=$(dirname "$data")/sample-stage/System
mkdir -p "$stage"
cp -r "$src/System/." "$stage/"
bash "$src/make-sounds.sh" "$stage/sound"
bash "$src/make-images.sh" "$stage/images" "$tools"
mkdir -p "$data/System"
if [ -x "$tools/kflpack" ]; then
  "$tools/kflpack" "$stage" "$data/System/system.kfl" system
else
  cp -r "$stage/." "$data/System/"
fi
