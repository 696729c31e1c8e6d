#!/usr/bin/env bash
# Builds 嘉名 and makes its Debian package with CPack: build/package/jiaming_<version>_amd64.deb,
# its dependencies found by dpkg-shlibdeps. Prints the package's path.
#
#   bash scripts/package.sh
#   sudo apt install ./build/package/jiaming_15.0_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${JIAMING_BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh" >&2
cmake --build "$build" --target deb >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/package/jiaming_${version}_amd64.deb
[ -f "$deb" ] || { echo "no package at $deb" >&2; exit 1; }
echo "$deb"
