#!/usr/bin/env bash
# Builds Snugloft and opens it in a desktop window (needs a display; try xvfb-run without one).
# Extra arguments go to the game, e.g. --headless --script scripts/title-road.script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target snugloft
exec build/release/snugloft --assets "$root/assets" "$@"
