#!/usr/bin/env bash
# Two copies of the game on one home must never both write its saves. A first copy runs as from a
# desktop session; later starts on the same home come from a shell without XDG_RUNTIME_DIR (and
# another XDG_CACHE_HOME) and from another runtime folder. Each must find the first copy through
# the lock in the data folder, bring it forward and end with code 0, leaving every save and
# settings file as it was. Then starts where the lock cannot be made (a link loop, a file in the
# data folder's place, a folder the user may not write) must end with their message and code 1,
# writing nothing.
# Usage: two-copies.sh <program>
set -u
program="$1"
work=$(mktemp -d)
first=""
cleanup() {
    [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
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

# The running copy (env execs the program, so $! is the game itself).
env XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runA" \
    XDG_CACHE_HOME="$home/cacheA" BRAMBLEWAY_DEBUG_LOG=1 "$run" >"$work/first.log" 2>&1 &
first=$!
# Once its loading is done it writes nothing until it quits.
for _ in $(seq 300); do
    grep -q "Resource Loading Time" "$work/first.log" && break
    sleep 0.1
done
lock="$home/data/Kestrelsoft/Brambleway/Brambleway.lock"
[ -s "$lock" ] || fail "the running copy wrote no lock line"
before=$(files_of "$home")

# later <name> <environment...>: a second start on the same home; it must hand over.
later() {
    local name="$1"
    shift
    in_home "$@" timeout 30 "$run" >"$work/$name.log" 2>&1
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
for _ in $(seq 100); do
    [ "$(grep -c "brings the window forward" "$work/first.log")" -ge 2 ] && break
    sleep 0.1
done
[ "$(grep -c "brings the window forward" "$work/first.log")" -ge 2 ] ||
    fail "the running copy was not told twice: $(grep -c "brings the window forward" "$work/first.log")"
kill -TERM "$first"
wait "$first"
code=$?
first=""
[ "$code" -eq 0 ] || { tail -n 20 "$work/first.log"; fail "the running copy ended with $code on SIGTERM"; }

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
