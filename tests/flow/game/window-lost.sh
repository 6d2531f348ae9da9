#!/usr/bin/env bash
# The display lost mid-level: the game's window (which must carry its 16 x 16 icon) destroyed by
# another X client, the same with standard error a pipe nobody reads, and an X server of its own
# killed under it. Each time the game must say so (where it can be read), end with exit code 1
# and leave a save from which the level continues with the score it had. Runs under an X server
# (the continued game uses it).
# Usage: window-lost.sh <game_window_lost>
set -u
program="$1"
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# lose_and_continue NAME MODE MESSAGE [VAR=VALUE...]: the destroying run, then the continued one.
# An empty MESSAGE: standard error is a pipe whose reader has gone (`2>&1 | tee log` with tee
# ended), so the message cannot be read, and writing it must not end the game before it saved.
lose_and_continue() {
    local name="$1" mode="$2" message="$3"
    shift 3
    local home="$work/$name"
    mkdir -p "$home/config" "$home/data" "$home/run"
    chmod 700 "$home/run"
    local files=(XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run")
    if [ -n "$message" ]; then
        lost=$(env "${files[@]}" "$@" "$program" "$mode" 2>"$home/lost.err")
    else
        lost=$(env "${files[@]}" "$@" "$program" "$mode" 2> >(true))
    fi
    local code=$?
    [ -n "$message" ] && cat "$home/lost.err"
    [ "$code" -eq 1 ] || { echo "$name: the game ended with $code, not 1"; exit 1; }
    if [ -n "$message" ]; then
        grep -q "$message" "$home/lost.err" || { echo "$name: the game did not say why it ended"; exit 1; }
    fi
    score=$(printf '%s\n' "$lost" | sed -n 's/^score: //p')
    [ -n "$score" ] || { echo "$name: the display was never taken away"; exit 1; }

    continued=$(env "${files[@]}" "$program" continue) || { echo "$name: the level could not be continued"; exit 1; }
    echo "$continued"
    again=$(printf '%s\n' "$continued" | sed -n 's/^continued score: //p')
    [ "$again" = "$score" ] || { echo "$name: the level continued with score '$again', not $score"; exit 1; }
    echo "$name: lost at score $score; the level continued at that score"
}

lose_and_continue window destroy "window was destroyed"
printf '%s\n' "$lost" | grep -qx 'icon: 16 x 16' || { echo "the window had no 16 x 16 icon: $lost"; exit 1; }
lose_and_continue broken-pipe destroy ""

# A server of our own to kill: its display number comes back through a pipe.
exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
disown "$server"
read -r -t 20 number <&5 || { echo "no X server of its own"; exit 1; }
lose_and_continue server kill-server "connection to the display was lost" DISPLAY=":$number" XVFB_PID="$server"
