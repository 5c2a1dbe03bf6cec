#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own folder and runs each
# for a bounded time (seconds per target: first argument, default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HUX_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-20}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHUX_BUILD_FUZZ=ON -DHUX_BUILD_TESTS=OFF -DHUX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target FuzzSlice FuzzSurface FuzzBrickTracking FuzzSelectionPool FuzzPolygon MakeSeeds
corpus="$build/corpus"
"$build/bin/MakeSeeds" "$corpus"
declare -A folder=([FuzzSlice]=slice [FuzzSurface]=surface [FuzzBrickTracking]=brick [FuzzSelectionPool]=pool
  [FuzzPolygon]=polygon)
for target in FuzzSlice FuzzSurface FuzzBrickTracking FuzzSelectionPool FuzzPolygon; do
  echo "== $target (${seconds}s)"
  "$build/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 "$corpus/${folder[$target]}"
done
