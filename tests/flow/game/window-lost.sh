#!/usr/bin/env bash
# The game's window (which must carry its 16 x 16 icon) destroyed from outside mid-level: the game must say so, end with exit code 1
# and leave a save from which the level continues with the score it had. Runs under an X server.
# Usage: window-lost.sh <game_window_lost>
set -u
program="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/run"
chmod 700 "$home/run"
run() {
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" "$program" "$@"
}

lost=$(run destroy 2>"$home/destroy.err")
code=$?
cat "$home/destroy.err"
[ "$code" -eq 1 ] || { echo "the game ended with $code, not 1, after its window was destroyed"; exit 1; }
grep -q "window was destroyed" "$home/destroy.err" || { echo "the game did not say why it ended"; exit 1; }
printf '%s\n' "$lost" | grep -qx 'icon: 16 x 16' || { echo "the window had no 16 x 16 icon: $lost"; exit 1; }
score=$(printf '%s\n' "$lost" | sed -n 's/^score: //p')
[ -n "$score" ] || { echo "the window was never destroyed"; exit 1; }

continued=$(run continue) || { echo "the level could not be continued: $continued"; exit 1; }
echo "$continued"
again=$(printf '%s\n' "$continued" | sed -n 's/^continued score: //p')
[ "$again" = "$score" ] || { echo "the level continued with score '$again', not $score"; exit 1; }
echo "the window destroyed at score $score; the level continued at that score"
