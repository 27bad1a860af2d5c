#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a short, bounded time.
#   fuzz.sh [seconds per target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
"$root/scripts/deps.sh"
build=$root/build/fuzz
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVORN_FUZZ=ON
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  name=${name#fuzz_}
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  seeds=$build/fuzz-corpus/$name
  [ -d "$seeds" ] || seeds=
  echo "fuzzing $name for ${seconds}s"
  ( cd "$build" && SDL_AUDIODRIVER=dummy "$t" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=0 \
      "$corpus" ${seeds:+"$seeds"} 2>"$build/fuzz-$name.log" ) || { tail -n 60 "$build/fuzz-$name.log"; exit 1; }
done
echo "fuzzing done"
