#!/usr/bin/env bash
# Makes the Data folder the program plays from the sample game's sources.
#   build-data.sh <sample folder> <Data folder> <tools folder>
set -euo pipefail
src=$1
data=$2
tools=$3
# Recipes run from staged copies; what they share (beacon.sh) is found through this.
export SAMPLE_SOURCE=$src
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
cp -rp "$src/System/." "$stage/"
bash "$src/make-sounds.sh" "$stage/sound"
bash "$src/make-images.sh" "$stage/images" "$tools"

# Recipes inside a staged folder: every make-*.sh below it runs in its own folder of the stage
# with the tools folder as its argument, makes what it stands for beside itself, and is then
# left out of what is packed. Staged copies keep their sources' times, so a recipe can keep what
# it made before when that is newer than the recipe itself.
run_recipes() {
  local top=$1 recipe
  while IFS= read -r recipe; do
    ( cd "$(dirname "$recipe")" && bash "$recipe" "$tools" )
    rm -f "$recipe"
  done < <(find "$top" -name 'make-*.sh' -type f | sort)
}

# Packs a staged folder into one package (root name as given), or copies it loose without the
# package writer. The subfolders given after the root name are left out: they are set aside
# while packing and put back, so the stage keeps what its recipes made for the next build.
pack() {
  local folder=$1 out=$2 root=$3
  shift 3
  local aside
  aside=$(mktemp -d)
  for sub in "$@"; do
    [ -d "$folder/$sub" ] && mv "$folder/$sub" "$aside/$sub"
  done
  mkdir -p "$(dirname "$out")"
  if [ -x "$tools/kflpack" ]; then
    "$tools/kflpack" "$folder" "$out" "$root"
  else
    cp -r "$folder/." "$(dirname "$out")/"
  fi
  for sub in "$@"; do
    [ -d "$aside/$sub" ] && mv "$aside/$sub" "$folder/$sub"
  done
  rm -rf "$aside"
}

run_recipes "$stage"
# Movies are read as plain files, never from a package: System/Intro stays loose.
rm -rf "$data/System/Intro"
if [ -d "$stage/Intro" ]; then
  mkdir -p "$data/System"
  cp -r "$stage/Intro" "$data/System/Intro"
fi
pack "$stage" "$data/System/system.kfl" system Intro

# Each System-lang/<suffix>/ folder holds what a language replaces in the system package: it
# becomes Data/System/system_<suffix>.kfl with the same root "system", so that its names stand
# over the system package's own.
if [ -d "$src/System-lang" ]; then
  for lang_src in "$src"/System-lang/*/; do
    [ -d "$lang_src" ] || continue
    suffix=$(basename "$lang_src")
    lang_stage=$(dirname "$data")/sample-stage/System-lang/$suffix
    mkdir -p "$lang_stage"
    cp -rp "$lang_src/." "$lang_stage/"
    run_recipes "$lang_stage"
    pack "$lang_stage" "$data/System/system_$suffix.kfl" system
  done
fi

# Each level folder (level_NN) becomes Data/level_NN/level_NN.kfl with the root level_NN; what
# lies under its lang/<suffix>/ folders goes into level_NN_<suffix>.kfl instead, with the same
# root, so that a language package holds the same names as the level package it stands over.
# Its Movie folder is copied loose to Data/level_NN/Movie (subtitles belong under lang/).
for level_src in "$src"/level_*/; do
  [ -d "$level_src" ] || continue
  level=$(basename "$level_src")
  level_stage=$(dirname "$data")/sample-stage/$level
  mkdir -p "$level_stage"
  cp -rp "$level_src/." "$level_stage/"
  run_recipes "$level_stage"
  # The level's movies are read as plain files too: its Movie folder stays loose.
  rm -rf "$data/$level/Movie"
  if [ -d "$level_stage/Movie" ]; then
    mkdir -p "$data/$level"
    cp -r "$level_stage/Movie" "$data/$level/Movie"
  fi
  if [ -d "$level_stage/lang" ]; then
    for lang_dir in "$level_stage"/lang/*/; do
      [ -d "$lang_dir" ] || continue
      suffix=$(basename "$lang_dir")
      pack "$lang_dir" "$data/$level/${level}_$suffix.kfl" "$level"
    done
  fi
  pack "$level_stage" "$data/$level/$level.kfl" "$level" lang Movie
done
