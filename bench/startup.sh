#!/usr/bin/env bash
# Start-up of the desktop program: time from exec to the main window painted, and the resident
# memory at that moment (no browser shown yet). Runs under one virtual X display, each start with a
# fresh data folder; prints every run and the median.
#
#   bench/startup.sh [RUNS] [BUILD_DIR]        (defaults: 10, ./build)
# Targets: painted within 0.8 s, under 100 MB resident. The wall time depends on what else the
# machine is doing; the CPU time the program used until then is the steadier figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
build=${2:-${JIAMING_BUILD_DIR:-$root/build}}
program=$build/src/app/jiaming
[ -x "$program" ] || { echo "not built: $program" >&2; exit 1; }

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
mkdir -m 700 "$work/runtime"
export DISPLAY=$display XDG_RUNTIME_DIR=$work/runtime LANG=C.UTF-8

# One start to warm the file cache (fonts, libraries), not counted.
NORVEX_HOME=$work/warm "$program" --startup-probe >/dev/null 2>&1 || true

times=()
cpus=()
rss=()
for i in $(seq "$runs"); do
  home=$work/home$i
  start=$(date +%s%3N)
  line=$(NORVEX_HOME=$home TMPDIR=$work "$program" --startup-probe 2>/dev/null | grep painted_at_ms)
  painted=$(sed -E 's/.*painted_at_ms=([0-9]+).*/\1/' <<<"$line")
  kb=$(sed -E 's/.*rss_kb=([0-9]+).*/\1/' <<<"$line")
  engine=$(sed -E 's/.*engine=([01]).*/\1/' <<<"$line")
  cpu=$(sed -E 's/.*cpu_ms=([0-9]+).*/\1/' <<<"$line")
  ms=$((painted - start))
  times+=("$ms")
  rss+=("$kb")
  cpus+=("$cpu")
  printf 'run %2d: painted after %4d ms (%4d ms of CPU), %6.1f MB resident, web engine loaded: %s\n' \
    "$i" "$ms" "$cpu" "$(bc -l <<<"$kb/1024")" "$engine"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
maxof() { printf '%s\n' "$@" | sort -n | tail -1; }
echo "median: $(median "${times[@]}") ms to painted (max $(maxof "${times[@]}") ms)," \
  "$(median "${cpus[@]}") ms of CPU," \
  "$(( $(median "${rss[@]}") / 1024 )) MB resident (max $(( $(maxof "${rss[@]}") / 1024 )) MB)"
