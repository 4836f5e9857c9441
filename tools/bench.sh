#!/usr/bin/env bash
# Builds the benchmarks optimised (the release preset) and runs the ones named, or all of them.
# Installs what the benchmarks need first: tools/deps.txt, then tools/bench-deps.txt (OpenCV, the
# flood fill's yardstick), which CI never installs.
#
#   bash tools/bench.sh [flood_fill ...] [-- BENCHMARK_ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
bash tools/install-deps.sh tools/bench-deps.txt
names=()
while (($#)) && [[ "$1" != "--" ]]; do names+=("$1"); shift; done
[[ "${1:-}" == "--" ]] && shift
cmake --preset release >/dev/null
cmake --build --preset release -j 8
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
if ((${#names[@]} == 0)); then
  for b in build/release/bench_*; do names+=("${b#build/release/bench_}"); done
fi
for name in "${names[@]}"; do
  echo "== bench_$name"
  "build/release/bench_$name" "$@"
done
