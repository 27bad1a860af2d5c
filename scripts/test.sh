#!/usr/bin/env bash
# Builds everything and runs the whole test suite under a virtual X server with silent audio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/configure.sh" "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$root/build/test"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600
