#!/usr/bin/env bash
# Starts the game from run folders that lack what it needs (no data at all, a damaged
# main.pak, no string table) and checks that each start ends with its message and exit code 1,
# without a crash and without writing a save file.
# Usage: game-startup-failures.sh <program> <physics library> <loose data set folder>
set -u
program="$1"
library="$2"
dataset="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run <name> <expected text>: runs the program in $work/<name>.
run() {
    local name="$1" expected="$2" folder="$work/$1"
    cp "$program" "$folder/"
    cp -P "$library"* "$folder/" 2>/dev/null || cp "$library" "$folder/"
    local home="$work/home-$name"
    mkdir -p "$home/config" "$home/data" "$home/run"
    chmod 700 "$home/run"
    (cd "$folder" && XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 "./$(basename "$program")" \
        >"$work/$name.out" 2>"$work/$name.err")
    local code=$?
    if [ "$code" -ne 1 ]; then
        echo "FAIL $name: exit code $code, expected 1"; cat "$work/$name.err"; failures=$((failures + 1)); return
    fi
    if ! grep -qF "$expected" "$work/$name.err" "$work/$name.out"; then
        echo "FAIL $name: no message \"$expected\""; cat "$work/$name.err"; failures=$((failures + 1)); return
    fi
    if [ -n "$(find "$home/data" -name '*.dat' 2>/dev/null)" ]; then
        echo "FAIL $name: a save file was written"; failures=$((failures + 1)); return
    fi
    echo "ok $name"
}

mkdir -p "$work/empty"
run empty "Resource file not found"

mkdir -p "$work/damaged"
head -c 4096 /dev/urandom >"$work/damaged/main.pak"
run damaged "resources_full.xml"

mkdir -p "$work/nostrings"
cp -r "$dataset"/. "$work/nostrings/"
rm -f "$work/nostrings/properties/strings.xml"
run nostrings "Resource file not found: properties/strings.xml"

[ "$failures" -eq 0 ]
