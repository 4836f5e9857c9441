#!/usr/bin/env bash
# Builds Snugloft and opens it in a desktop window (needs a display; try xvfb-run without one).
# Extra arguments go to the game, e.g. --headless --script scripts/title-road.script; paths in
# them (the script, its shots, --data-dir) are taken from the folder this was called from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(
  cd "$root"
  bash tools/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target snugloft
)
exec "$root/build/release/snugloft" --assets "$root/assets" "$@"
