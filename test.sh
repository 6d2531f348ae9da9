#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With CI=true it also runs the unit tests
# under AddressSanitizer and UndefinedBehaviorSanitizer and gives every fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

echo "== Build and test ($(date +%T))"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLEWAY_WERROR=$werror >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300

if [ "${CI:-}" = "true" ] || [ "${BRAMBLEWAY_FULL_TESTS:-}" = "1" ]; then
  echo "== Sanitizers (address, undefined behaviour) ($(date +%T))"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAMBLEWAY_SANITIZE=ON \
        -DBRAMBLEWAY_BENCH=OFF -DBRAMBLEWAY_DATA=OFF -DBRAMBLEWAY_WERROR=$werror >/dev/null
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE nosan

  echo "== Fuzz targets (a few seconds each) ($(date +%T))"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLEWAY_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAMBLEWAY_BENCH=OFF -DBRAMBLEWAY_DATA=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  shopt -s nullglob
  for target in build-fuzz/fuzz-bin/*_fuzz; do
    corpus=$(mktemp -d)
    echo "-- $(basename "$target")"
    "$target" -max_total_time="${BRAMBLEWAY_FUZZ_SECONDS:-5}" -rss_limit_mb=2048 -print_final_stats=0 \
              "$corpus" 2>"$corpus.log" || { tail -n 60 "$corpus.log"; exit 1; }
    rm -rf "$corpus" "$corpus.log"
  done
fi
echo "== All tests passed ($(date +%T))"
