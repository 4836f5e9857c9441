#!/usr/bin/env bash
# Builds Snugloft and runs the whole test suite twice: a debug build, then the same suite under
# AddressSanitizer and UBSan. Installs what the machine lacks first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
jobs=$(nproc)
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# No display is needed: the tests draw through EGL without one. The tests draw on their own thread
# (the driver tells Mesa's rasteriser so itself, whatever is set here), so the parallel suite does
# not oversubscribe the cores and the leak checker never stops a thread of the graphics stack
# half-way; the script runner the tests start picks its own thread count.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
unset DISPLAY WAYLAND_DISPLAY || true

for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
