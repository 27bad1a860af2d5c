#!/usr/bin/env bash
# Builds the game and plays the sample Data folder. Without a display it says so and prints the
# command that plays it on a virtual X server instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-release.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: there is no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "To play it on a virtual X server instead:" >&2
  echo "  cd '$root/build/release' && SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 1024x768x24\" ./vorn" >&2
  exit 1
fi
exec "$root/build/release/vorn"
