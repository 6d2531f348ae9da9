#!/usr/bin/env bash
# Formats every C++ file in the tree by the house style (.clang-format); CI refuses a tree that
# differs from it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 -n 100 -P "$(nproc)" clang-format -i
