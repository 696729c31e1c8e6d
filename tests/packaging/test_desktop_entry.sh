#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators, and the entry carries the
# names and keywords a Chinese menu search needs.
#
#   test_desktop_entry.sh PACKAGING_FOLDER
set -euo pipefail
dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
entry=$dir/jiaming.desktop

grep -qx 'Name\[zh_CN\]=嘉名起名' "$entry" || fail "no Chinese name"
grep -qx 'Exec=jiaming' "$entry" || fail "Exec is not jiaming"
grep -qx 'Icon=jiaming' "$entry" || fail "Icon is not jiaming"
keywords=$(sed -n 's/^Keywords\[zh_CN\]=//p' "$entry")
for k in 起名 宝宝 八字 五行; do
  grep -q "\(^\|;\)$k;" <<<"$keywords" || fail "Keywords[zh_CN] lacks $k"
done
grep -q '<launchable type="desktop-id">jiaming.desktop</launchable>' "$dir/jiaming.metainfo.xml" ||
  fail "the metainfo does not launch jiaming.desktop"

ran=0
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
  ran=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$dir/jiaming.metainfo.xml" || fail "appstreamcli validate"
  ran=1
fi
if [ $ran -eq 0 ]; then
  echo "neither desktop-file-validate nor appstreamcli is installed (scripts/setup.sh installs them)"
  exit 77
fi
echo ok
