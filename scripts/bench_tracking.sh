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
"$bin/bench_tracking" --benchmark_filter='lookupRate|plainRead' --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
rates = {b["name"].split("/")[0]: b["bytes_per_second"] for b in json.load(sys.stdin)["benchmarks"]}
lookup, plain = rates["lookupRate"], rates["plainRead"]
print(f"lookup {lookup / 1e9:.2f} GB/s, plain read {plain / 1e9:.2f} GB/s, plain read / lookup = {plain / lookup:.1f}")'
echo
echo "== storing and reading back slices"
"$bin/bench_tracking_store" "${SLICES:-2000}"
echo
echo "== full-cube tracking"
"$bin/bench_tracking_job" "$@"
