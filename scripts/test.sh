#!/usr/bin/env bash
# Installs what is missing, builds, replays the fuzz targets' seeds and
# regression inputs and runs a fixed number of inputs from a fixed seed
# (HUX_FUZZ_RUNS per target, 0 to skip), under CI the tests of a sanitizer
# build, then every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HUX_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
fuzz_runs=${HUX_FUZZ_RUNS:-100000}
if [ "$fuzz_runs" -gt 0 ]; then
  bash "$root/scripts/fuzz.sh" --replay "$fuzz_runs" > "$build/fuzz.log" 2>&1 \
    || { tail -50 "$build/fuzz.log"; echo "Fuzzing found a fault (log: $build/fuzz.log)" >&2; exit 1; }
  grep -E '^== |^Done ' "$build/fuzz.log" || true
fi
# Under CI (or with HUX_SANITIZE=1) every test also runs in a sanitizer build.
if [ "${HUX_SANITIZE:-${CI:-}}" = "1" ] || [ "${HUX_SANITIZE:-${CI:-}}" = "true" ]; then
  bash "$root/scripts/sanitize.sh" > "$build/sanitize.log" 2>&1 \
    || { tail -80 "$build/sanitize.log"; echo "A test failed in the sanitizer build (log: $build/sanitize.log)" >&2; exit 1; }
  grep -E 'tests passed' "$build/sanitize.log" | sed 's/^/sanitizer build: /' || true
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
