#!/usr/bin/env bash
# Installs what building and testing 嘉名 needs on Debian 12 (run as root).
# Idempotent: packages already present are skipped; waits for the dpkg lock.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  qt6-webengine-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-multimedia-dev libqt6svg6 qt6-svg-dev qt6-translations-l10n
  libopencc-dev opencc libopencc-data
  libgtest-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk
  unicode-data
  file desktop-file-utils appstream
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_get() {
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get \
    -o DPkg::Lock::Timeout=600 -y "$@"
}
echo "installing: ${missing[*]}" >&2
apt_get update -q
apt_get install -q --no-install-recommends "${missing[@]}"
