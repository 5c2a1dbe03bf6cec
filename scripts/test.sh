#!/usr/bin/env bash
# Installs what is missing, builds, runs the fuzz targets for a short bounded
# time (HUX_FUZZ_SECONDS per target, 0 to skip), under CI the tests of a
# sanitizer build, then every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HUX_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
fuzz_seconds=${HUX_FUZZ_SECONDS:-15}
if [ "$fuzz_seconds" -gt 0 ]; then
  bash "$root/scripts/fuzz.sh" "$fuzz_seconds" > "$build/fuzz.log" 2>&1 \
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
