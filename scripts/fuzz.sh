#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own folder and runs them.
#
#   scripts/fuzz.sh [seconds]      open-ended: each target fuzzes for that many
#                                  seconds (default 20), by hand.
#   scripts/fuzz.sh --replay [N]   the same answer every time (what CI runs, and
#                                  the default when CI is set): each target replays
#                                  its seeds and regression inputs, then runs N
#                                  inputs (default 100000) from a fixed seed.
#
# Seeds are made by code (MakeSeeds); every input that ever failed is kept in
# fuzz/regressions/<target>/. Crash files go into the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HUX_FUZZ_BUILD_DIR:-$root/build-fuzz}
mode=seconds
if [ "${1:-}" = "--replay" ] || { [ $# -eq 0 ] && { [ "${CI:-}" = "true" ] || [ "${CI:-}" = "1" ]; }; }; then
  mode=replay
  [ "${1:-}" = "--replay" ] && shift
fi
seconds=${1:-20}
runs=${1:-100000}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DHUX_BUILD_FUZZ=ON -DHUX_BUILD_TESTS=OFF -DHUX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target FuzzSlice FuzzSurface FuzzBrickTracking FuzzSelectionPool FuzzPolygon FuzzPolyData FuzzLegacyVtk MakeSeeds
# Qt's hash tables take a random seed per process: fixed, so that a run
# follows the same paths every time.
export QT_HASH_SEED=0
artifacts="$build/artifacts"
corpus="$build/corpus"
mkdir -p "$artifacts"
# A replay starts from a fresh corpus: inputs kept from earlier runs would
# change the next. By hand the corpus grows from run to run.
[ "$mode" = replay ] && rm -rf "$corpus"
"$build/bin/MakeSeeds" "$corpus"
declare -A folder=([FuzzSlice]=slice [FuzzSurface]=surface [FuzzBrickTracking]=brick [FuzzSelectionPool]=pool
  [FuzzPolygon]=polygon [FuzzPolyData]=polydata [FuzzLegacyVtk]=legacyvtk)
status=0
for target in FuzzSlice FuzzSurface FuzzBrickTracking FuzzSelectionPool FuzzPolygon FuzzPolyData FuzzLegacyVtk; do
  seeds="$corpus/${folder[$target]}"
  regressions="$root/fuzz/regressions/${folder[$target]}"
  # New inputs go into the first folder only; the regression folder is read.
  dirs=("$seeds")
  [ -d "$regressions" ] && dirs+=("$regressions")
  common=(-rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$artifacts/$target-" -print_final_stats=1)
  if [ "$mode" = replay ]; then
    mapfile -t inputs < <(find "${dirs[@]}" -type f | sort)
    echo "== $target: replay of ${#inputs[@]} inputs"
    "$build/bin/$target" "${common[@]}" "${inputs[@]}" || { status=1; continue; }
    echo "== $target: $runs inputs from seed 1"
    "$build/bin/$target" "${common[@]}" -seed=1 -runs="$runs" "${dirs[@]}" || status=1
  else
    echo "== $target (${seconds}s)"
    "$build/bin/$target" "${common[@]}" -max_total_time="$seconds" "${dirs[@]}" || status=1
  fi
done
[ "$status" -eq 0 ] || echo "Fuzzing found a fault: crash inputs are in $artifacts (add each to fuzz/regressions/<target>/ once mended)" >&2
exit "$status"
