#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds 嘉名 and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${JIAMING_BUILD_DIR:-$root/build}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a ctest --test-dir "$build" --output-on-failure -j"${JOBS:-2}" "$@"
