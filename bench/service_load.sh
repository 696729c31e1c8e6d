#!/usr/bin/env bash
# Load figure of the content service: dictionary pages under a bounded loopback load.
# Needs wrk (apt install wrk). Usage: bench/service_load.sh [seconds] [connections]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${JIAMING_BUILD_DIR:-$root/build}
seconds=${1:-30}
connections=${2:-8}
home=$(mktemp -d)
port_file=$(mktemp)
NORVEX_HOME=$home "$build/src/service/jiaming-service" --port 0 > "$port_file" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$home" "$port_file" "$lua"' EXIT
for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
port=$(head -1 "$port_file")
# Walk through the character pages: /Y20120128/html3/<n>.html for the page numbers in the table.
lua=$(mktemp --suffix=.lua)
awk -F'|' 'BEGIN{print "pages = {"} NR<=5000 {printf "\"%s\",\n", $2} END{print "}"}' "$root/data/engine/char_pages.txt" > "$lua"
cat >> "$lua" <<'LUA'
counter = 0
request = function()
  counter = counter + 1
  return wrk.format("GET", "/Y20120128/html3/" .. pages[(counter % #pages) + 1])
end
done = function(summary, latency, requests)
  io.write(string.format("requests %d, errors %d (connect %d, read %d, write %d, status %d, timeout %d)\n",
    summary.requests, summary.errors.connect + summary.errors.read + summary.errors.write +
    summary.errors.status + summary.errors.timeout, summary.errors.connect, summary.errors.read,
    summary.errors.write, summary.errors.status, summary.errors.timeout))
end
LUA
wrk -t2 -c"$connections" -d"${seconds}s" -s "$lua" "http://127.0.0.1:$port/"
