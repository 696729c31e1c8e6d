#!/usr/bin/env bash
# The Debian package unpacked into a scratch root (dpkg -x, as a user would get it installed): its
# control fields, the files it brings, and its programs run from there, away from the build folder.
#
#   test_package.sh PACKAGE.deb VERSION
set -euo pipefail
deb=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$deb" ] || fail "no package at $deb"
[ "$(basename "$deb")" = "jiaming_${version}_amd64.deb" ] || fail "unexpected file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = jiaming ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# From shlibdeps (the libraries the programs link) and from our own list (what they load).
for need in libqt6core6 libqt6widgets6 libqt6network6 libqt6sql6 libqt6webenginewidgets6 \
    libopencc1.1 libc6 qt6-qpa-plugins libqt6sql6-sqlite fonts-noto-cjk; do
  grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done

root=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$root" "$home"' EXIT
dpkg -x "$deb" "$root"

expect=(
  usr/bin/jiaming usr/bin/jiaming-cli usr/bin/jiaming-service
  usr/lib/jiaming/libjiaming_browser.so
  usr/share/applications/jiaming.desktop
  usr/share/metainfo/com.norvex.jiaming.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/jiaming.svg
  usr/share/man/man1/jiaming.1.gz usr/share/man/man1/jiaming-cli.1.gz usr/share/man/man1/jiaming-service.1.gz
  usr/share/bash-completion/completions/jiaming-cli
  usr/share/bash-completion/completions/jiaming-service
  usr/share/bash-completion/completions/jiaming
)
for size in 16 22 24 32 48 64 128 256 512; do
  expect+=("usr/share/icons/hicolor/${size}x${size}/apps/jiaming.png")
done
for f in "${expect[@]}"; do
  [ -s "$root/$f" ] || fail "missing from the package: /$f"
done
# Nothing outside /usr, and nothing that points back into the build.
extra=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$extra" ] || fail "outside /usr: $extra"
for bin in usr/bin/jiaming usr/bin/jiaming-cli usr/bin/jiaming-service usr/lib/jiaming/libjiaming_browser.so; do
  if readelf -d "$root/$bin" | grep -Eq 'RPATH|RUNPATH'; then
    fail "$bin keeps a run path: $(readelf -d "$root/$bin" | grep -E 'RPATH|RUNPATH')"
  fi
  if readelf -S "$root/$bin" | grep -q '\.debug_info'; then
    fail "$bin is not stripped"
  fi
done

export NORVEX_HOME=$home TMPDIR=$home LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
cli=$root/usr/bin/jiaming-cli
[ "$("$cli" --version)" = "jiaming-cli $version" ] || fail "jiaming-cli --version: $("$cli" --version)"
[ "$("$root/usr/bin/jiaming-service" --version)" = "jiaming-service $version" ] || fail "jiaming-service --version"
[ "$("$root/usr/bin/jiaming" --version 2>/dev/null)" = "jiaming $version" ] || fail "jiaming --version"

# The built-in tables travel inside the programs: a chart and a score from the unpacked copy.
chart=$("$cli" chart 2008 9 10 15)
grep -q '戊子' <<<"$chart" && grep -q '辛酉' <<<"$chart" || fail "chart: $chart"
score=$("$cli" score 刘 江海)
grep -q '73.5' <<<"$score" || fail "score: $score"
# The service starts and names its port.
"$root/usr/bin/jiaming-service" --port 0 >"$home/port" 2>&1 &
service=$!
for _ in $(seq 200); do [ -s "$home/port" ] && break; sleep 0.1; done
kill "$service" 2>/dev/null || true
wait "$service" 2>/dev/null || true
port=$(head -n 1 "$home/port")
[[ $port =~ ^[0-9]+$ ]] || fail "jiaming-service printed no port: $port"

# The desktop entry and the metainfo as installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/jiaming.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.norvex.jiaming.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate: $(appstreamcli validate --no-net "$root/usr/share/metainfo/com.norvex.jiaming.metainfo.xml")"
fi
echo "ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
