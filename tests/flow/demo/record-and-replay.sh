#!/bin/sh
# Records a run of the framework demo program and plays the demo back: both must end in the
# same state (update count, widget values, the moving image's position, the last frame).
# Usage: record-and-replay.sh <framework_demo> [--2d]
set -u
program="$1"
shift
folder=$(mktemp -d /tmp/framework-replay-XXXXXX) || exit 1
trap 'rm -rf "$folder"' EXIT

recorded=$("$program" "$@" --record "$folder/run.dmo") || { echo "the recording run failed: $recorded"; exit 1; }
replayed=$("$program" "$@" --play "$folder/run.dmo") || { echo "the playback run failed: $replayed"; exit 1; }
recorded=$(printf '%s\n' "$recorded" | grep '^end state:')
replayed=$(printf '%s\n' "$replayed" | grep '^end state:')
echo "recorded: $recorded"
echo "replayed: $replayed"
if [ -z "$recorded" ] || [ "$recorded" != "$replayed" ]; then
    echo "the playback did not end where its recording ended"
    exit 1
fi
