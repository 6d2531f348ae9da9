#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With CI=true it also runs every suite once in
# shuffled order, the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the suites
# that start threads under ThreadSanitizer, and every fuzz target from its seed corpus for a short
# run. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=${BRAMBLEWAY_JOBS:-$(nproc)}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
werror=OFF
ci_options=()
first_options=()
if [ "${CI:-}" = "true" ]; then
  werror=ON
  # CI builds each tree once from nothing: line tables are enough for the sanitizers' stack
  # traces and cost a fraction of full debug information, the platform, framework and physics
  # libraries are compiled from a few combined sources each, and each test suite from one (so a
  # precompiled GoogleTest would serve a single file: it is left off). The first build keeps its
  # build type (the libraries and programs at -O2, assertions off); its test code is optimised at
  # -O1, since at -O0 the autoplayer's suite runs six times as long.
  ci_options=(-DBRAMBLEWAY_UNITY=ON)
  first_options=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                 -DBRAMBLEWAY_TEST_FLAGS=-O1)
fi
# CI (and BRAMBLEWAY_FULL_TESTS=1) runs each suite's cases in one process per suite, which costs a
# fraction of a process per case under the sanitizers; ctest then runs only the tests that are
# programs of their own (label "program").
whole_suites=0
if [ "${CI:-}" = "true" ] || [ "${BRAMBLEWAY_FULL_TESTS:-}" = "1" ]; then
  whole_suites=1
fi

# Stage headers carry the CPU seconds (user + system) of this script and all it ran so far.
# "times" runs in this shell: in a subshell it would report that subshell's own.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
stage() {
  times >"$times_file"
  local cpu
  cpu=$(awk '{ for (i = 1; i <= NF; ++i) { split($i, ms, /[ms]/); total += ms[1] * 60 + ms[2] } }
             END { printf "%d", total }' "$times_file")
  echo "== $1 ($(date +%T), $cpu CPU seconds so far)"
}

# run_parallel <function> <items...>: calls the function on each executable item, as many at
# once as there are jobs; fails when any call failed, after all have ended.
run_parallel() {
  local run=$1 item pid failed=0
  local running=()
  shift
  for item in "$@"; do
    [ -x "$item" ] || continue
    "$run" "$item" &
    running+=($!)
    if [ ${#running[@]} -ge "$jobs" ]; then
      wait "${running[0]}" || failed=1
      running=("${running[@]:1}")
    fi
  done
  for pid in "${running[@]}"; do
    wait "$pid" || failed=1
  done
  return $failed
}

# suite_whole <suite>: every case of a test suite in one process, in shuffled order, from a
# scratch folder; the cases $suite_filter names are left out. Tests must leave process-wide state
# as they found it: one process per suite, in a new order each run, shows it.
suite_filter='*'
suite_whole() {
  local suite log scratch
  suite=$(realpath "$1")
  log="$suite.log"
  scratch=$(mktemp -d)
  if ! (cd "$scratch" && timeout 1200 "$suite" --gtest_shuffle --gtest_brief=1 --gtest_filter="$suite_filter") \
    >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "$(basename "$suite") failed (seed and order in its output above)"
    rm -rf "$scratch"
    return 1
  fi
  rm -rf "$scratch"
}

# Every test that is not a case of a suite in tests-bin must carry the label "program", or the
# whole-suite runs would pass it by.
check_labels() {
  local cases=0 suite registered
  for suite in "$1"/tests-bin/test_*; do
    [ -x "$suite" ] || continue
    cases=$((cases + $("$suite" --gtest_list_tests | grep -c '^  ')))
  done
  registered=$(ctest --test-dir "$1" -N -LE program | sed -n 's/^Total Tests: //p')
  [ "$cases" -eq "$registered" ] ||
    { echo "ctest has $registered tests outside the label \"program\", the suites $cases cases: label the programs"; return 1; }
}

if [ "${CI:-}" = "true" ] && [ -d .git ]; then
  stage "House style (clang-format)"
  # The tree is kept formatted by .clang-format; scripts/format.sh applies it.
  git ls-files -z '*.cpp' '*.h' | xargs -0 -n 100 clang-format --dry-run --Werror
fi

stage "Build and test"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLEWAY_WERROR=$werror \
      "${ci_options[@]}" "${first_options[@]}" >/dev/null
cmake --build build-test -j "$jobs"
if [ "$whole_suites" = 0 ]; then
  ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300
else
  ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300 -L program
  check_labels build-test

  stage "Every suite once, whole and in shuffled order"
  # The generator's byte-for-byte second run is made once, by the sanitizer stage, against the
  # data set this build staged.
  suite_filter=-DataSet.SecondRunGivesIdenticalBytes
  run_parallel suite_whole build-test/tests-bin/test_*

  stage "Sanitizers (address, undefined behaviour) and the fuzz targets' build"
  # One clang tree holds the test suites under AddressSanitizer and UndefinedBehaviorSanitizer
  # and the libFuzzer targets, so everything is compiled once. -O1 is the usual choice under
  # ASan: at -O0 the long tests take several times as long. Assertions stay on (Debug). The data
  # tests check the data set the first build staged and run the generator once more. Warnings
  # are the first build's to refuse: clang's differ from gcc's.
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAMBLEWAY_SANITIZE=ON -DBRAMBLEWAY_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DBRAMBLEWAY_BENCH=OFF -DBRAMBLEWAY_DATA=OFF -DBRAMBLEWAY_DATASET_FROM="$PWD/build-test/dataset" \
        "${ci_options[@]}" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null
  cmake --build build-san -j "$jobs"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-san --output-on-failure -j "$jobs" --timeout 600 -L program -LE nosan
  # The autoplayer's longest habitats and its same-seed replay walk what its other habitats
  # walk too; the first build runs them all.
  suite_filter='-Habitats/AutoplayerHabitat.*/Arctic:Habitats/AutoplayerHabitat.*/Asia:Habitats/AutoplayerHabitat.*/Europe'
  suite_filter+=':Habitats/AutoplayerHabitat.*/Africa:Autoplayer.OneSeedPlaysTheSameGameTwice'
  run_parallel suite_whole build-san/tests-bin/test_*
  unset ASAN_OPTIONS UBSAN_OPTIONS

  stage "ThreadSanitizer (suites that start threads)"
  tsan_areas="core platform graphics resources audio"
  # clang as well: it compiles these suites in about half gcc's time, and -O1 is enough here.
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLEWAY_TSAN=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAMBLEWAY_BENCH=OFF -DBRAMBLEWAY_DATA=OFF \
        "${ci_options[@]}" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
  # shellcheck disable=SC2046
  cmake --build build-tsan -j "$jobs" --target $(printf 'test_%s ' $tsan_areas)
  # The crash catcher writes its report from the signal handler of a dying process on purpose.
  # These areas' programs run under Xvfb, never under a sanitizer: their suites are all there is.
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:report_signal_unsafe=0
  suite_filter='*'
  # shellcheck disable=SC2046
  run_parallel suite_whole $(printf 'build-tsan/tests-bin/test_%s ' $tsan_areas)
  unset TSAN_OPTIONS

  stage "Fuzz targets from their seed corpora (a few seconds each)"
  # Each target runs single-threaded for a few seconds: as many at once as there are jobs.
  fuzz_one() {
    local target=$1 name seeds dict work options
    name=$(basename "$target" _fuzz)
    seeds=tests/fuzz/corpus/$name
    dict=tests/fuzz/dict/$name.dict
    [ -d "$seeds" ] || { echo "no seed corpus for $name in $seeds"; return 1; }
    work=$(mktemp -d)
    options=(-max_total_time="${BRAMBLEWAY_FUZZ_SECONDS:-5}" -rss_limit_mb=2048 -print_final_stats=0)
    [ -f "$dict" ] && options+=(-dict="$dict")
    echo "-- $name ($(find "$seeds" -type f | wc -l) seeds)"
    # The working corpus comes first: libFuzzer writes new inputs there, never into the tree.
    ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$target" "${options[@]}" "$work" "$seeds" >"$work.log" 2>&1 ||
      { tail -n 80 "$work.log"; echo "fuzz target $name failed; the input is in the log above"; return 1; }
    if grep -q "runtime error:\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer" "$work.log"; then
      tail -n 80 "$work.log"; echo "fuzz target $name reported a sanitizer error"; return 1
    fi
    rm -rf "$work" "$work.log"
  }
  shopt -s nullglob
  run_parallel fuzz_one build-san/fuzz-bin/*_fuzz
fi
stage "All tests passed"
