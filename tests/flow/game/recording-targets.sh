#!/usr/bin/env bash
# Where a recording may write its demo, in the real program. A demo path that holds the player's
# profile, a FIFO, a device node or a folder, or one that cannot be made (a name too long, a path
# under /proc, a folder that does not exist) ends the start with its reason and exit code 1, and
# leaves everything as it was: the thing at the path, every file of the home (the lock file aside)
# and the numbered demos, and it makes no folder. Arguments holding quotes are one switch each, so
# neither crashes nor touches a demo. A start that hands over to a running copy deletes no numbered
# demo. A demo is recorded, and an earlier demo replaced, as before.
# Usage: recording-targets.sh <program>
set -u
program="$1"
work=$(mktemp -d)
first=""
cleanup() {
    [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
    wait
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
home="$work/home"
data="$home/data/Kestrelsoft/Brambleway"
mkdir -p "$home/config" "$data/SaveData" "$home/run"
chmod 700 "$home/run"
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"

# The player's own files: settings, a profile, and three numbered demos (a demo's first bytes).
mkdir -p "$home/config/brambleway"
printf '# Brambleway settings for Lanternbay\\Kestrelsoft\\Fennrow\\BWEN\n[]\nMusicVolume=dword:30\nScreenMode=dword:0\n' \
    >"$home/config/brambleway/lanternbay+kestrelsoft+fennrow+bwen.settings"
head -c 1350 /dev/urandom >"$data/SaveData/profiles.dat"
for n in 1 2 3; do printf '\x78\xef\xbe\x42 numbered demo %d' "$n" >"$data/quorapp$n.dmo"; done

# Every folder of the home, and every other entry with its type, time and content; the lock, which
# each start takes anew (and so the data folder's time), aside.
home_files() {
    find "$home/config" "$home/data" -not -name Brambleway.lock \( -type d -printf '%p/\n' -o \
        -printf '%p %y %T@ ' -exec sh -c '[ -f "$1" ] && sha256sum <"$1" || echo' _ {} \; \) | sort
}
home_files >"$work/home.before"

# refused <name> <expected reason> <switches...>: exit code 1, the message with its reason, the
# home as it was.
refused() {
    local name="$1" reason="$2"
    shift 2
    timeout 30 "$run" "$@" >"$work/$name.out" 2>&1
    local code=$?
    if [ "$code" -ne 1 ]; then
        fail "$name: exit code $code, expected 1"; cat "$work/$name.out"; return
    fi
    if ! grep -qF "Cannot record the demo to" "$work/$name.out" || ! grep -qF "$reason" "$work/$name.out"; then
        fail "$name: no message with \"$reason\""; cat "$work/$name.out"; return
    fi
    home_files >"$work/home.after"
    if ! cmp -s "$work/home.before" "$work/home.after"; then
        fail "$name: the home changed"; diff "$work/home.before" "$work/home.after"; return
    fi
    echo "ok $name"
}

refused profile "it is a file but not a demo" -record -demofile=SaveData/profiles.dat
[ -e "$data/SaveData/profiles.dat.bad" ] && fail "profile: a .bad copy was made"

mkfifo "$work/fifo.dmo"
refused fifo "it is not a regular file" -record "-demofile=$work/fifo.dmo"
[ -p "$work/fifo.dmo" ] || fail "fifo: the FIFO is gone"

if mknod "$work/full.dmo" c 1 7 2>/dev/null; then
    refused device "it is not a regular file" -record "-demofile=$work/full.dmo"
    [ "$(stat -c '%F %t,%T' "$work/full.dmo")" = "character special file 1,7" ] || fail "device: the node changed"
else
    echo "skip device: no device node can be made here (root only)"
fi

refused folder "it is a folder" -record "-demofile=$data/SaveData"
refused longname "File name too long" -record "-demofile=$(printf 'n%.0s' $(seq 300)).dmo"
refused proc "no file can be made there" -record -demofile=/proc/run.dmo
nested="$(printf 'f/%.0s' $(seq 30))run.dmo"
refused nested "its folder does not exist (a recording makes no folders)" -record "-demofile=$nested"
[ -e "$data/f" ] && fail "nested: a folder was made"
mkdir "$work/quorapp4.dmo"
ln -s "$work/quorapp4.dmo" "$data/quorapp4.dmo"
home_files >"$work/home.before"
refused numbered "it is a symbolic link" -recnum=1
rm "$data/quorapp4.dmo"
home_files >"$work/home.before"

# One argument, one switch: the quotes in it start nothing. The game runs until SIGTERM quits it.
timeout --preserve-status -s TERM 6 "$run" '-demofile=a" -crash "b.dmo' >"$work/quoted.out" 2>&1
code=$?
if [ "$code" -ne 0 ]; then
    fail "quoted: exit code $code, expected 0"; tail -n 20 "$work/quoted.out"
else
    echo "ok quoted"
fi
timeout 30 "$run" -play '-demofile=my" -recnum=1 "demo.dmo' >"$work/quotedplay.out" 2>&1
code=$?
if [ "$code" -ne 1 ] || ! grep -qF "Demo file not found: $data/my\" -recnum=1 \"demo.dmo" "$work/quotedplay.out"; then
    fail "quoted playback: exit code $code"; cat "$work/quotedplay.out"
else
    echo "ok quoted playback"
fi
for n in 1 2 3; do
    [ "$(cat "$data/quorapp$n.dmo")" = "$(printf '\x78\xef\xbe\x42 numbered demo %d' "$n")" ] ||
        fail "quoted: numbered demo $n changed"
done
[ -e "$data/quorapp4.dmo" ] && fail "quoted: a numbered demo was recorded"

# A start that hands over to the running copy records nothing and deletes no demo.
BRAMBLEWAY_DEBUG_LOG=1 "$run" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 300); do
    grep -q "Resource Loading Time" "$work/first.log" && break
    sleep 0.1
done
timeout 30 "$run" -recnum=1 >"$work/handover.out" 2>&1
code=$?
kill -TERM "$first"
wait "$first"
firstcode=$?
first=""
if [ "$code" -ne 0 ]; then
    fail "handover: exit code $code, expected 0"; cat "$work/handover.out"
elif [ "$(ls "$data" | grep -c '^quorapp[0-9]*\.dmo$')" -ne 3 ] || [ ! -e "$data/quorapp1.dmo" ]; then
    fail "handover: the numbered demos changed"; ls "$data"
elif [ "$firstcode" -ne 0 ]; then
    fail "handover: the running copy ended with $firstcode"
else
    echo "ok handover"
fi

# A recording that may write: a new demo, then that demo replaced by the next one.
for round in new replaced; do
    timeout --preserve-status -s TERM 6 "$run" -record -demofile=run.dmo >"$work/$round.out" 2>&1
    code=$?
    if [ "$code" -ne 0 ] || [ "$(head -c 4 "$data/run.dmo" | od -An -tx1 | tr -d ' ')" != "78efbe42" ]; then
        fail "$round demo: exit code $code"; tail -n 20 "$work/$round.out"
    else
        echo "ok $round demo"
    fi
done

[ "$failures" -eq 0 ]
