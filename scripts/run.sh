#!/usr/bin/env bash
# Installs what is missing, builds, and starts the host with the module loaded
# on the demo project (made from synthetic seismic on first run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HUX_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
demo="$build/demo/demo.db"
if [ ! -f "$demo" ]; then
  mkdir -p "$(dirname "$demo")"
  echo "Making the demo project $demo"
  HUX_DEMO_DB="$demo" QT_QPA_PLATFORM=offscreen "$build/bin/kalvor" --script "$root/scripts/make_demo.tcl" \
    || { rm -rf "$build/demo"; echo "Could not make the demo project" >&2; exit 1; }
fi
exec "$build/bin/kalvor" "$demo" "$@"
