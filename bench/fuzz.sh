#!/usr/bin/env bash
# Fuzzes the parsers that read outside input (settings file, HTTP requests, query and form values)
# with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer. Not part of CI.
# Needs clang with libFuzzer (Debian: clang, libclang-rt-dev) and the Qt development files.
# Usage: bench/fuzz.sh [seconds per target] [target ...]   (targets: settings http query pools)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${JIAMING_FUZZ_DIR:-$root/build-fuzz}
seconds=${1:-180}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings http query pools)
mkdir -p "$out"

moc=/usr/lib/qt6/libexec/moc
qt=$(pkg-config --cflags --libs Qt6Core Qt6Network)
"$moc" "$root/src/service/http_front.h" -o "$out/moc_http_front.cpp"
"$moc" "$root/src/service/content_service.h" -o "$out/moc_content_service.cpp"
sources=(
  "$root/bench/fuzz/fuzz_targets.cpp"
  "$root/src/core/settings.cpp" "$root/src/core/gbk.cpp" "$root/src/core/file_io.cpp"
  "$root/src/core/paths.cpp" "$root/src/core/text.cpp" "$root/src/core/random.cpp"
  "$root/src/core/resources.cpp" "$root/src/core/baby_info.cpp" "$root/src/generate/classic.cpp"
  "$root/src/service/content_service.cpp" "$root/src/service/http_front.cpp"
  "$out/moc_http_front.cpp" "$out/moc_content_service.cpp"
)

for t in "${targets[@]}"; do
  define=FUZZ_$(echo "$t" | tr '[:lower:]' '[:upper:]')
  bin=$out/fuzz_$t
  if [ ! -x "$bin" ] || [ -n "$(find "$root/src" "$root/bench/fuzz" -newer "$bin" -name '*.cpp' -o -newer "$bin" -name '*.h' | head -1)" ]; then
    echo "building $bin"
    clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -D"$define" -I"$root/src" "${sources[@]}" $qt -o "$bin"
  fi
  corpus=$out/corpus_$t
  mkdir -p "$corpus"
  seeds=$root/tests/data/fuzz/$t
  echo "== $t: ${seconds}s, seeds from tests/data/fuzz/$t"
  (cd "$out" && ASAN_OPTIONS=detect_leaks=0 "$bin" -max_total_time="$seconds" -max_len=65536 \
     -timeout=10 -print_final_stats=1 "$corpus" "$seeds" 2>&1 | grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss|ERROR|broken promise|SUMMARY|^artifact' || true)
done
