#!/usr/bin/env bash
# Two copies of the game on one home must never both write its saves. A first copy runs as from a
# desktop session; later starts on the same home come from a shell without XDG_RUNTIME_DIR (and
# another XDG_CACHE_HOME) and from another runtime folder. Each must find the first copy through
# the lock in the data folder, bring it forward and end with code 0, leaving every save and
# settings file as it was. While the running copy is stopped (Ctrl+Z, a debugger) every later
# start still ends within moments: it hands over while the copy's queue has room, else it says the
# copy does not answer and ends with code 1. A running copy whose runtime folder is too long for a
# socket's path is reached through the cache home; when that is too long as well, it says so, and
# a later start says it cannot reach it. Then starts where the lock cannot be made (a link loop, a
# file in the data folder's place, a folder the user may not write) must end with their message
# and code 1, writing nothing.
# Usage: two-copies.sh <program>
set -u
program="$1"
work=$(mktemp -d)
first=""
cleanup() {
    [ -n "$first" ] && kill -CONT "$first" 2>/dev/null && kill -KILL "$first" 2>/dev/null
    wait
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}
cd "$(dirname "$program")" || exit 1
run="./$(basename "$program")"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_RUNTIME_DIR XDG_CACHE_HOME

files_of() {  # every file of a home's settings and data, with its content and time
    find "$1/config" "$1/data" -type f -printf '%p %T@ ' -exec sha256sum {} \; | sort
}

home="$work/home"
mkdir -p "$home/config" "$home/data" "$home/runA" "$home/runC"
chmod 700 "$home/runA" "$home/runC"
in_home() { env XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$@"; }

# Saves to protect: a first run that quits on SIGTERM writes them.
in_home XDG_RUNTIME_DIR="$home/runA" timeout --preserve-status -s TERM 6 "$run" >"$work/setup.log" 2>&1 ||
    { cat "$work/setup.log"; fail "the run that makes the saves"; }
[ -n "$(find "$home/data" -name options.dat)" ] || fail "the first run saved nothing"

# start_first <log> <environment...>: the running copy (env execs the program, so $! is the game
# itself). Once its loading is done it writes nothing until it quits.
start_first() {
    local log="$1"
    shift
    env XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" BRAMBLEWAY_DEBUG_LOG=1 "$@" "$run" >"$log" 2>&1 &
    first=$!
    for _ in $(seq 300); do
        grep -q "Resource Loading Time" "$log" && break
        sleep 0.1
    done
}
# told <log> <count>: the running copy brought its window forward at least that often.
told() {
    for _ in $(seq 100); do
        [ "$(grep -c "brings the window forward" "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}
# stop_first <name>: SIGTERM ends the running copy with code 0.
stop_first() {
    kill -TERM "$first"
    wait "$first"
    local code=$?
    first=""
    [ "$code" -eq 0 ] || { tail -n 20 "$work/$1.log"; fail "$1: the running copy ended with $code on SIGTERM"; }
}

start_first "$work/first.log" XDG_RUNTIME_DIR="$home/runA" XDG_CACHE_HOME="$home/cacheA"
lock="$home/data/Kestrelsoft/Brambleway/Brambleway.lock"
[ -s "$lock" ] || fail "the running copy wrote no lock line"
before=$(files_of "$home")

# later <name> <environment...>: a second start on the same home; it must hand over.
later() {
    local name="$1"
    shift
    in_home "$@" timeout -k 5 30 "$run" >"$work/$name.log" 2>&1
    local code=$?
    if [ "$code" -ne 0 ]; then
        cat "$work/$name.log"
        fail "$name: exit code $code, expected 0 (handed over)"
    else
        echo "ok $name"
    fi
}
later "no runtime folder" XDG_CACHE_HOME="$home/cacheB"
later "another runtime folder" XDG_RUNTIME_DIR="$home/runC" XDG_CACHE_HOME="$home/cacheC"
kill -0 "$first" 2>/dev/null || fail "the running copy ended"
after=$(files_of "$home")
[ "$before" = "$after" ] || fail "a later start changed files: $(diff <(echo "$before") <(echo "$after"))"
# Each start reached the running copy, not just the lock.
told "$work/first.log" 2 ||
    fail "the running copy was not told twice: $(grep -c "brings the window forward" "$work/first.log")"

# A stopped copy takes no calls: once its queue is full, later starts must not wait for ever (nor
# outlive the timeout: a start stuck in a call may not end on SIGTERM, hence -k).
kill -STOP "$first"
handed=0
refused=0
for i in $(seq 8); do
    in_home XDG_CACHE_HOME="$home/cacheB" timeout -k 5 20 "$run" >"$work/stopped-$i.log" 2>&1
    code=$?
    if [ "$code" -eq 0 ]; then
        handed=$((handed + 1))
    elif [ "$code" -eq 1 ] && grep -qF "could not be brought to the front" "$work/stopped-$i.log" &&
        grep -qF "(it does not answer)" "$work/stopped-$i.log"; then
        refused=$((refused + 1))
    else
        cat "$work/stopped-$i.log"
        fail "start $i on a stopped copy: exit code $code, expected 0 or 1 with \"it does not answer\""
    fi
done
if [ "$handed" -ge 1 ] && [ "$refused" -ge 1 ]; then
    echo "ok stopped copy: $handed handed over, $refused said it does not answer"
else
    fail "starts on a stopped copy: $handed handed over, $refused said it does not answer; expected both"
fi
kill -CONT "$first"
# The starts that got through are heard once it runs again.
told "$work/first.log" $((2 + 1)) || fail "the resumed copy heard none of the starts made while it was stopped"
after=$(files_of "$home")
[ "$before" = "$after" ] || fail "a start on a stopped copy changed files: $(diff <(echo "$before") <(echo "$after"))"
stop_first first

# A runtime folder too long for a socket's path: the socket goes under the cache home instead.
long_run="$home/run-$(printf 'r%.0s' $(seq 130))"
mkdir -p "$long_run"
chmod 700 "$long_run"
start_first "$work/long-runtime.log" XDG_RUNTIME_DIR="$long_run" XDG_CACHE_HOME="$home/cacheL"
grep -q "^$home/cacheL/brambleway-run/" "$lock" || fail "long runtime folder: the lock names no socket under the cache home: $(cat "$lock")"
later "long runtime folder" XDG_CACHE_HOME="$home/cacheB"
told "$work/long-runtime.log" 1 || fail "long runtime folder: the running copy was not told"
stop_first long-runtime

# A home so long that the cache home's folder is too long as well: the running copy says why it
# cannot be reached, and a later start says so and ends.
long_home="$home/home-$(printf 'h%.0s' $(seq 90))"
mkdir -p "$long_home"
start_first "$work/long-home.log" HOME="$long_home" XDG_RUNTIME_DIR="$long_run"
said="a later start cannot bring this copy to the front: the path of its notify socket in $long_home/.cache/brambleway-run/ would be longer than 107 characters"
in_home timeout -k 5 30 "$run" >"$work/after-long-home.log" 2>&1
code=$?
if ! grep -qF "$said" "$work/long-home.log"; then
    cat "$work/long-home.log"
    fail "long home: the running copy did not say why it cannot be reached"
elif [ "$code" -ne 1 ] || ! grep -qF "(it has no notify socket)" "$work/after-long-home.log"; then
    cat "$work/after-long-home.log"
    fail "long home: a later start ended with $code, expected 1 with \"it has no notify socket\""
else
    echo "ok long home"
fi
stop_first long-home

# refused <name> <expected reason> <set-up command...>: a fresh home prepared by the command,
# where the start must end with the lock's message and code 1 and write nothing.
refused() {
    local name="$1" reason="$2" h="$work/refused-${1// /-}"
    shift 2
    mkdir -p "$h/config" "$h/data" "$h/run"
    chmod 700 "$h/run"
    (cd "$h/data" && eval "$1")
    XDG_CONFIG_HOME="$h/config" XDG_DATA_HOME="$h/data" XDG_RUNTIME_DIR="$h/run" timeout 30 "$run" \
        >"$work/$name.log" 2>&1
    local code=$?
    if [ "$code" -ne 1 ]; then
        cat "$work/$name.log"
        fail "$name: exit code $code, expected 1"
    elif ! grep -qF "could not lock its data folder" "$work/$name.log" || ! grep -qF "($reason)" "$work/$name.log"; then
        cat "$work/$name.log"
        fail "$name: no message with \"$reason\""
    elif [ -n "$(find "$h/config" "$h/run" -type f)" ] || [ -n "$(find -L "$h/data" -name '*.dat' 2>/dev/null)" ]; then
        fail "$name: wrote files"
    else
        echo "ok $name"
    fi
}
refused "link loop" "Too many levels of symbolic links" "ln -s Kestrelsoft Kestrelsoft"
refused "file in the way" "Not a directory" "mkdir Kestrelsoft && echo x >Kestrelsoft/Brambleway"
if [ "$(id -u)" -ne 0 ]; then
    refused "folder not writable" "Permission denied" "mkdir -p Kestrelsoft/Brambleway && chmod 500 Kestrelsoft/Brambleway"
else
    echo "skip folder not writable: root may write anywhere"
fi

[ "$failures" -eq 0 ]
