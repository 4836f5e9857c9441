#!/usr/bin/env bash
# What the desktop window costs while nobody touches it, under Xvfb: the cores the game process
# uses (CPU seconds over 10 s of wall time) and its thread count, on the title screen and in the
# dish washing (the kitchen's second scene, reached by clicks through SNUG_WINDOW_EVENTS).
#   bash tools/idle_cost.sh [BINARY]     default: build/release/snugloft (build it first)
# The window chooses its own rasteriser threads (four at most), whatever LP_NUM_THREADS says.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/snugloft}
[[ -x "$bin" ]] || { echo "no $bin: build it first (cmake --build --preset release)" >&2; exit 1; }
hz=$(getconf CLK_TCK)

cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure NAME SCENE EVENTS: starts the game, waits for SCENE (frames, not seconds, drive the
# clicks, so a slow machine gets there later), lets it settle 3 s, then counts 10 s.
measure() {
  local name=$1 scene=$2 events=$3 data out pid t0 t1 threads
  data=$(mktemp -d)
  out="$data/console.txt"
  SNUG_WINDOW_EVENTS="$events" xvfb-run -a -s '-screen 0 1280x1024x24' \
    "$bin" --data-dir "$data/game" --assets "$root/assets" >"$out" 2>&1 &
  local runner=$!
  for _ in $(seq 120); do
    grep -q "scene: $scene" "$out" && break
    sleep 0.5
  done
  pid=$(pgrep -n -f -- "--data-dir $data/game") || { echo "$name: the game did not start" >&2; cat "$out" >&2; return 1; }
  grep -q "scene: $scene" "$out" || { echo "$name: $scene not reached" >&2; kill "$pid"; return 1; }
  sleep 3
  t0=$(cpuTicks "$pid")
  sleep 10
  t1=$(cpuTicks "$pid")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$runner" || true
  rm -rf "$data"
  awk -v n="$name" -v d=$((t1 - t0)) -v hz="$hz" -v t="$threads" -v lp="${LP_NUM_THREADS:-default}" \
    'BEGIN { printf "%-14s %.2f cores  %s threads  (LP_NUM_THREADS=%s)\n", n, d / hz / 10, t, lp }'
}

measure title MainScreen ""
# Play, the kitchen's icon, the sub-next arrow (window points of a 1024 x 768 window).
measure "dish washing" DishWashView "222 click 338 525; 476 click 359 111; 630 click 980 138"
