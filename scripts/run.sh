#!/usr/bin/env bash
# Installs what is missing, builds, and starts the host with the module loaded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HUX_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
exec "$build/bin/kalvor" "$@"
