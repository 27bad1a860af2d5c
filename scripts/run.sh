#!/usr/bin/env bash
# Builds the game and plays the sample Data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-release.sh"
exec "$root/build/release/vorn"
