#!/usr/bin/env bash
# A message box on the screen (a bad switch's, a damaged save's) closes on SIGTERM, SIGINT and
# SIGHUP, and the game then ends as that path ends: a bad switch with exit code 1, a starting game
# saving what a quit saves and ending with 0. The process that shows the box never outlives the
# game, also when the game is killed. Needs an X server (run-under-xvfb.sh) with the X core fonts
# of xfonts-base, which the box is drawn with.
# Usage: signal-during-box.sh <program>
set -u
# Without job control a background job starts with SIGINT ignored, and so would the game.
set -m
program="$1"
work=$(mktemp -d)
started=()
cleanup() {
    for p in "${started[@]}"; do kill -KILL "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0

# A process that exists and has not ended (a zombie has).
alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [ -n "$state" ] && [ "${state:0:1}" != Z ]
}

# ended_within <tenths of a second> <pid>: waits up to that long for the process to end.
ended_within() {
    for _ in $(seq "$1"); do
        alive "$2" || return 0
        sleep 0.1
    done
    ! alive "$2"
}

fail() {
    echo "FAIL $1: $2"
    [ -f "$work/$1.out" ] && cat "$work/$1.out"
    failures=$((failures + 1))
}

# run <name> <signal> <expected exit code> <expected text> [arguments...]: starts the game in a
# fresh home ($work/<name>, set up beforehand by the caller if need be), waits for its box, sends
# the signal and checks how the game and the box's process end.
run() {
    local name="$1" signal="$2" expected="$3" text="$4"
    shift 4
    local home="$work/$name"
    mkdir -p "$home/config" "$home/data" "$home/run"
    chmod 700 "$home/run"
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" SDL_AUDIODRIVER=dummy \
        "$program" "$@" >"$work/$name.out" 2>&1 &
    local game=$! helper=""
    started+=("$game")
    for _ in $(seq 300); do
        helper=$(pgrep -P "$game" | head -n 1)
        [ -n "$helper" ] || ! alive "$game" && break
        sleep 0.1
    done
    if [ -z "$helper" ]; then
        fail "$name" "no message box came up (are the X core fonts of xfonts-base installed?)"
        kill -KILL "$game" 2>/dev/null
        wait "$game" 2>/dev/null
        return
    fi
    started+=("$helper")
    sleep 0.5
    kill "-$signal" "$game"
    if ! ended_within 100 "$game"; then
        fail "$name" "still running 10 s after SIG$signal"
        kill -KILL "$game"
        wait "$game" 2>/dev/null
        return
    fi
    wait "$game"
    local code=$?
    if ! ended_within 30 "$helper"; then
        fail "$name" "the box's process $helper outlived the game"
        return
    fi
    if [ "$code" -ne "$expected" ]; then
        fail "$name" "exit code $code, expected $expected"
        return
    fi
    if [ -n "$text" ] && ! grep -qF "$text" "$work/$name.out"; then
        fail "$name" "no message \"$text\""
        return
    fi
    echo "ok $name"
}

sigint_ignored=$(((0x$(awk '/^SigIgn/ {print $2}' /proc/$$/status) >> 1) & 1))
bad_switch="Invalid command line parameter: -bogus"
run bad-switch-term TERM 1 "$bad_switch" -bogus
run bad-switch-hup HUP 1 "$bad_switch" -bogus
if [ "$sigint_ignored" -eq 0 ]; then
    run bad-switch-int INT 1 "$bad_switch" -bogus
else
    echo "skipped bad-switch-int: this shell was started with SIGINT ignored, and so would the game be"
fi
# Killed outright, the game cannot close the box itself: its helper has to notice.
run bad-switch-kill KILL 137 "" -bogus

# A damaged save's message at start: the quit afterwards saves, the damaged file is kept.
saves="$work/damaged/data/Kestrelsoft/Brambleway/SaveData"
mkdir -p "$saves"
head -c 100 /dev/urandom >"$saves/scoreslists.dat"
cp "$saves/scoreslists.dat" "$work/damaged.dat"
before=$failures
run damaged TERM 0 "Could not read contents of scoreslists.dat"
if [ "$failures" -eq "$before" ]; then
    cmp -s "$work/damaged.dat" "$saves/scoreslists.dat.bad" || fail damaged "the damaged file was not kept"
    [ -f "$saves/options.dat" ] || fail damaged "the quit saved no options"
    grep -q "^InProgress=dword:0$" "$work/damaged/config/brambleway/"*.settings ||
        fail damaged "the settings do not say that the run ended cleanly"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "all passed"
