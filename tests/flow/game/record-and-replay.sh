#!/usr/bin/env bash
# Records a level of the real game as a demo, then plays the demo back in homes of players with
# settings of their own (3D on and off, their volumes, a window or full screen), in a fresh home
# and in the home the recording left. Every playback must go through the same screens at the same
# updates as the recording, end with its score and write (into the demo, not the disk) the same
# save files; none may change, add or remove a file or folder of its home (every file compared
# byte for byte, with its mode and time).
# Then the same demo cut short: its playback ends by itself where the data ends, with a message
# and exit code 1; and a playback whose window is closed half way quits. Neither acts on the
# publisher hooks (play.url, fscommand/) the recording never found, nor changes a file.
# Usage: record-and-replay.sh <game_replay_flow> <folder of the data set>
set -u
program="$1"
data="$2"
work=$(mktemp -d /tmp/game-replay-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
settings_name="lanternbay+kestrelsoft+fennrow+bwen.settings"

make_home() {
    mkdir -p "$1/config" "$1/data" "$1/run"
    chmod 700 "$1/run"
}
# own_settings HOME LINES...: a player's settings file in HOME, one value a line.
own_settings() {
    local home="$1"
    shift
    mkdir -p "$home/config/brambleway"
    {
        printf '# Brambleway settings for Lanternbay\\Kestrelsoft\\Fennrow\\BWEN\n[]\n'
        printf '%s\n' "$@"
    } >"$home/config/brambleway/$settings_name"
    chmod 600 "$home/config/brambleway/$settings_name"
}
run_in() {  # run_in HOME ARGS...: the program with its settings, saves and lock in HOME
    local home="$1"
    shift
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" "$program" "$@"
}
# A copy of the player's files of a home (its settings and data; the runtime folder holds only
# the instance lock and socket that every run makes), and every entry's mode and time.
snapshot() {
    rm -rf "$2"
    mkdir -p "$2"
    cp -a "$1/config" "$1/data" "$2/"
    (cd "$1" && find config data -printf '%p %y %m %s %T@\n' | sort) >"$2.times"
}
# unchanged HOME SNAPSHOT: nothing added, removed or rewritten, every file equal byte for byte.
unchanged() {
    local now="$2.now"
    (cd "$1" && find config data -printf '%p %y %m %s %T@\n' | sort) >"$now"
    diff -r --no-dereference "$2/config" "$1/config" && diff -r --no-dereference "$2/data" "$1/data" &&
        diff "$2.times" "$now"
}
fail() {
    echo "$1"
    exit 1
}

make_home "$work/recorded"
recorded=$(run_in "$work/recorded" record "$work/level.dmo" "$data") || fail "the recording failed: $recorded"
[ -s "$work/level.dmo" ] || fail "the recording left no demo"
expected=$(printf '%s\n' "$recorded" | grep -E '^(screens|score|wrote)')
echo "recorded:"
echo "$expected"
printf '%s\n' "$expected" | grep -q '^wrote profiles.dat' || fail "the recording saved no profiles"
grep -q '^Is3D=' "$work/recorded/config/brambleway/$settings_name" &&
    fail "the recording stored a 3D choice: the homes below would not differ from it"

make_home "$work/fresh"
make_home "$work/window-3d"
own_settings "$work/window-3d" "Is3D=dword:1" "MusicVolume=dword:30" "SfxVolume=dword:70" "Muted=dword:0" \
    "ScreenMode=dword:0" "PreferredX=dword:40" "PreferredY=dword:30" "CustomCursors=dword:0" "InProgress=dword:0" \
    "WaitForVSync=dword:0"
make_home "$work/fullscreen-2d"
own_settings "$work/fullscreen-2d" "Is3D=dword:0" "MusicVolume=dword:100" "SfxVolume=dword:5" "Muted=dword:1" \
    "ScreenMode=dword:1" "InProgress=dword:1" "DemoJumpTime=sz:0:30"
# The recording's own home, with a 3D choice of its player added.
printf 'Is3D=dword:1\n' >>"$work/recorded/config/brambleway/$settings_name"

# The playbacks run side by side: each is paced by the clock, not by the processor.
homes="fresh window-3d fullscreen-2d recorded"
for home in $homes; do
    snapshot "$work/$home" "$work/$home.before"
    run_in "$work/$home" play "$work/level.dmo" "$data" >"$work/$home.out" 2>"$work/$home.err" &
    echo $! >"$work/$home.pid"
done
for home in $homes; do
    wait "$(cat "$work/$home.pid")" || fail "the playback in the $home home failed: $(cat "$work/$home.err")"
    replayed=$(grep -E '^(screens|score|wrote)' "$work/$home.out")
    if [ "$replayed" != "$expected" ]; then
        echo "the playback in the $home home went another way:"
        echo "$replayed"
        exit 1
    fi
    changes=$(unchanged "$work/$home" "$work/$home.before") || fail "the playback in the $home home changed its files: $changes"
    echo "the playback in the $home home matches and left its files alone"
done

# The demo cut short: it plays what it holds and ends there. Beside it, a playback whose window
# is closed half way: the run quits without the recording's answers.
size=$(stat -c %s "$work/level.dmo")
head -c $((size * 2 / 3)) "$work/level.dmo" >"$work/cut.dmo"
snapshot "$work/window-3d" "$work/window-3d.before"
snapshot "$work/fullscreen-2d" "$work/fullscreen-2d.before"
run_in "$work/window-3d" play "$work/cut.dmo" "$data" >"$work/cut.out" 2>"$work/cut.err" &
pid=$!
run_in "$work/fullscreen-2d" play-close "$work/level.dmo" "$data" >"$work/closed.out" 2>"$work/closed.err"
closed=$?
for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "the playback of a demo cut short did not end by itself"
fi
wait "$pid"
code=$?
[ "$code" -eq 1 ] || fail "the playback of a demo cut short ended with code $code, not 1: $(cat "$work/cut.err")"
grep -q "the demo file $work/cut.dmo ran out at update [0-9]*, before its recorded run ended" "$work/cut.err" ||
    fail "the playback of a demo cut short did not say why it ended: $(cat "$work/cut.err")"
grep -E "play\.url|fscommand" "$work/cut.out" "$work/cut.err" && fail "a playback acted on publisher hooks never found"
changes=$(unchanged "$work/window-3d" "$work/window-3d.before") ||
    fail "the playback of a demo cut short changed its files: $changes"
echo "the playback of a demo cut short ended by itself with its message and left its files alone"

[ "$closed" -eq 0 ] || fail "the playback closed half way failed: $(cat "$work/closed.err")"
screens=$(grep '^screens' "$work/closed.out")
case "$screens" in
*GameSession*) ;;
*) fail "the playback closed half way never reached the level: $screens" ;;
esac
[ "$screens" != "$(printf '%s\n' "$expected" | grep '^screens')" ] || fail "the playback was not closed half way"
grep -E "play\.url|fscommand" "$work/closed.out" "$work/closed.err" &&
    fail "a playback closed half way acted on publisher hooks never found"
changes=$(unchanged "$work/fullscreen-2d" "$work/fullscreen-2d.before") ||
    fail "the playback closed half way changed its files: $changes"
echo "the playback closed half way quit, acted on no publisher hook and left its files alone"
