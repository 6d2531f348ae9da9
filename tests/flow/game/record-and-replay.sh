#!/usr/bin/env bash
# Records a level of the real game as a demo, then plays the demo back twice: in a fresh home,
# and in the home the recording left. Both playbacks must go through the same screens at the
# same updates as the recording, end with its score and write (into the demo, not the disk) the
# same save files; neither may change a file or make a folder in its home.
# Usage: record-and-replay.sh <game_replay_flow> <folder of the data set>
set -u
program="$1"
data="$2"
work=$(mktemp -d /tmp/game-replay-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT

make_home() {
    mkdir -p "$1/config" "$1/data" "$1/run"
    chmod 700 "$1/run"
}
run_in() {  # run_in HOME ARGS...: the program with its settings, saves and lock in HOME
    local home="$1"
    shift
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" "$program" "$@"
}
files_of() {  # every folder and file of a home's settings and data, each file with its content and time
    find "$1/config" "$1/data" -type d | sort
    find "$1/config" "$1/data" -type f -printf '%p %T@ ' -exec sha256sum {} \; | sort
}
fail() {
    echo "$1"
    exit 1
}

make_home "$work/recorded"
make_home "$work/fresh"
recorded=$(run_in "$work/recorded" record "$work/level.dmo" "$data") || fail "the recording failed: $recorded"
[ -s "$work/level.dmo" ] || fail "the recording left no demo"
expected=$(printf '%s\n' "$recorded" | grep -E '^(screens|score|wrote)')
echo "recorded:"
echo "$expected"
printf '%s\n' "$expected" | grep -q '^wrote profiles.dat' || fail "the recording saved no profiles"

for home in fresh recorded; do
    before=$(files_of "$work/$home")
    replayed=$(run_in "$work/$home" play "$work/level.dmo" "$data") || fail "the playback in the $home home failed: $replayed"
    after=$(files_of "$work/$home")
    replayed=$(printf '%s\n' "$replayed" | grep -E '^(screens|score|wrote)')
    if [ "$replayed" != "$expected" ]; then
        echo "the playback in the $home home went another way:"
        echo "$replayed"
        exit 1
    fi
    [ "$before" = "$after" ] || fail "the playback in the $home home changed its files: $(diff <(echo "$before") <(echo "$after"))"
    echo "the playback in the $home home matches and left its files alone"
done
