#!/usr/bin/env bash
# Runs the tracking benchmarks one after the other and prints their figures
# side by side: the extremum lookup against one plain read of its samples,
# storing and reading back slices, and full-cube tracking per direction
# beside its I/O floor. Run by hand on a quiet machine; the load average is
# printed with the figures.
# Usage: scripts/bench_tracking.sh [inlines crosslines samples [threads]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${HUX_BUILD_DIR:-$root/build}/bin
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "== extremum lookup (one core)"
"$bin/bench_tracking" --benchmark_filter='lookupRate|plainRead|lookupCube|plainReadCube' --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
runs = [(b["name"].split("/min_time")[0], b["bytes_per_second"]) for b in json.load(sys.stdin)["benchmarks"]]
rates = dict(runs)
for what, lookup, plain in [("2000 traces", "lookupRate", "plainRead")] + [
        ("200 x 200 x 1000 cube, " + name.split("/", 1)[1], name, "plainReadCube") for name, _ in runs if name.startswith("lookupCube/")]:
    print(f"{what}: lookup {rates[lookup] / 1e9:.2f} GB/s, plain read {rates[plain] / 1e9:.2f} GB/s, plain read / lookup = {rates[plain] / rates[lookup]:.1f}")'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "== storing and reading back slices"
"$bin/bench_tracking_store" "${SLICES:-2000}"
echo
echo "== full-cube tracking"
"$bin/bench_tracking_job" "$@"
