#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With CI=true it also runs every suite once in
# shuffled order, the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the suites
# that start threads under ThreadSanitizer, and every fuzz target from its seed corpus for a short
# run. Any sanitizer report fails the run.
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
  echo "== Every suite once in shuffled order ($(date +%T))"
  # Tests must leave process-wide state as they found it; one process per suite shows it.
  for suite in build-test/tests-bin/test_*; do
    [ -x "$suite" ] || continue
    "$suite" --gtest_shuffle --gtest_brief=1 >"$suite.shuffled.log" 2>&1 ||
      { tail -n 80 "$suite.shuffled.log"; echo "$(basename "$suite") failed in shuffled order"; exit 1; }
  done

  echo "== Sanitizers (address, undefined behaviour) ($(date +%T))"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAMBLEWAY_SANITIZE=ON \
        -DBRAMBLEWAY_BENCH=OFF -DBRAMBLEWAY_DATA=OFF -DBRAMBLEWAY_WERROR=$werror >/dev/null
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE nosan

  echo "== ThreadSanitizer (suites that start threads) ($(date +%T))"
  tsan_areas="core platform graphics resources audio"
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLEWAY_TSAN=ON \
        -DBRAMBLEWAY_BENCH=OFF -DBRAMBLEWAY_DATA=OFF -DBRAMBLEWAY_WERROR=$werror >/dev/null
  # shellcheck disable=SC2046
  cmake --build build-tsan -j "$jobs" --target $(printf 'test_%s ' $tsan_areas)
  # The crash catcher writes its report from the signal handler of a dying process on purpose.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout 600 -LE nosan \
          -L "^($(echo $tsan_areas | tr ' ' '|'))\$"

  echo "== Fuzz targets from their seed corpora (a few seconds each) ($(date +%T))"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLEWAY_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAMBLEWAY_BENCH=OFF -DBRAMBLEWAY_DATA=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  shopt -s nullglob
  for target in build-fuzz/fuzz-bin/*_fuzz; do
    name=$(basename "$target" _fuzz)
    seeds=tests/fuzz/corpus/$name
    dict=tests/fuzz/dict/$name.dict
    work=$(mktemp -d)
    options=(-max_total_time="${BRAMBLEWAY_FUZZ_SECONDS:-5}" -rss_limit_mb=2048 -print_final_stats=0)
    [ -f "$dict" ] && options+=(-dict="$dict")
    [ -d "$seeds" ] || { echo "no seed corpus for $name in $seeds"; exit 1; }
    echo "-- $name ($(find "$seeds" -type f | wc -l) seeds)"
    # The working corpus comes first: libFuzzer writes new inputs there, never into the tree.
    ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$target" "${options[@]}" "$work" "$seeds" >"$work.log" 2>&1 ||
      { tail -n 80 "$work.log"; echo "fuzz target $name failed; the input is in the log above"; exit 1; }
    if grep -q "runtime error:\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$work.log"; then
      tail -n 80 "$work.log"; echo "fuzz target $name reported a sanitizer error"; exit 1
    fi
    rm -rf "$work" "$work.log"
  done
fi
echo "== All tests passed ($(date +%T))"
