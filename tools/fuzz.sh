#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus.
# A crash, leak or hang fails the run. SECONDS_PER_TARGET (default 30) bounds each target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
per=${SECONDS_PER_TARGET:-30}
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
shopt -s nullglob
pids=() names=()
mkdir -p build/fuzz/logs
for bin in build/fuzz/fuzz_*; do
  [[ -x "$bin" ]] || continue
  name=${bin##*/fuzz_}
  corpus="fuzz/corpus/$name"
  work="build/fuzz/work/$name"
  mkdir -p "$work"
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  "$bin" "$work" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/logs/$name-" > "build/fuzz/logs/$name.log" 2>&1 &
  pids+=($!) names+=("$name")
done
fail=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/logs/${names[$i]}.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz ${names[$i]}: FAILED"; tail -40 "build/fuzz/logs/${names[$i]}.log"; fail=1
  fi
done
exit $fail
