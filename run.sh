#!/usr/bin/env bash
# Builds a release of Brambleway with its data set and starts it. Arguments after "--" go to
# the game, e.g. ./run.sh -- -play -demofile=run.dmo
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAMBLEWAY_TESTS=OFF -DBRAMBLEWAY_BENCH=OFF >/dev/null
cmake --build build -j "${BRAMBLEWAY_JOBS:-$(nproc)}"

[ "${1:-}" = "--" ] && shift
cd build/bin
exec ./Brambleway "$@"
