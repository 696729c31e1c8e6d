#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds 嘉名 and starts the desktop program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
exec "${JIAMING_BUILD_DIR:-$root/build}/src/app/jiaming" "$@"
