#!/usr/bin/env bash
# Records a level of the real game as a demo, then plays the demo back in homes of players with
# settings of their own (3D on and off, their volumes, a window or full screen), in a fresh home
# and in the home the recording left. Every playback must go through the same screens at the same
# updates as the recording, end with its score and write (into the demo, not the disk) the same
# save files; none may change, add or remove a file or folder of its home (every file compared
# byte for byte, with its mode and time), except for the one value a player stores in a playback:
# the time asked in the "Jump To Time" dialog (taken with Return, and with a click on Ok while the
# replayed run is inactive), which a second playback's dialog then shows.
# Then the same demo cut short, by a third and by 1, 8 and 32 bytes: its playback says so and ends
# with exit code 1, with no word of a save it never makes; and a playback whose window is closed
# half way quits. None acts on the publisher hooks (play.url, fscommand/) the recording never
# found, nor changes a file.
# Last, the demo damaged, whole in length: a byte flipped near the start of its stream (where the
# start-up's settings and file reads lie, and their lengths) and near its end (the saves at the
# quit). Each flip near the start, and at least one near the end, makes the playback say the demo
# is damaged and end with exit code 1; a flip near the end may change a value only and play
# through. None tells of a cut or of a save, nor changes a file. A demo of another version whose
# version text holds a terminal control sequence is refused with the sequence shown escaped.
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
# unchanged HOME SNAPSHOT [JUMP_TIME]: nothing added, removed or rewritten, every file equal byte
# for byte. With JUMP_TIME the settings file holds that as its DemoJumpTime, in place of the value
# it had, and is otherwise the same byte for byte, with the same mode.
unchanged() {
    local now="$2.now"
    local settings="config/brambleway/$settings_name"
    (cd "$1" && find config data -printf '%p %y %m %s %T@\n' | sort) >"$now"
    if [ $# -lt 3 ]; then
        diff -r --no-dereference "$2/config" "$1/config" && diff -r --no-dereference "$2/data" "$1/data" &&
            diff "$2.times" "$now"
        return
    fi
    sed "s/^DemoJumpTime=.*/DemoJumpTime=sz:$3/" "$2/$settings" | cmp - "$1/$settings" &&
        [ "$(stat -c %a "$1/$settings")" = "$(stat -c %a "$2/$settings")" ] &&
        diff -r --no-dereference -x "$settings_name" "$2/config" "$1/config" &&
        diff -r --no-dereference "$2/data" "$1/data" &&
        diff <(grep -v -e "^config/brambleway " -e "^$settings " "$2.times") \
            <(grep -v -e "^config/brambleway " -e "^$settings " "$now")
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

# The playbacks run side by side: each is paced by the clock, not by the processor. In the
# full-screen home the player jumps: the dialog shows the player's own last time, and the time
# typed over it is kept in the settings file.
homes="fresh window-3d fullscreen-2d recorded"
for home in $homes; do
    snapshot "$work/$home" "$work/$home.before"
    how=(play "$work/level.dmo" "$data")
    [ "$home" = fullscreen-2d ] && how=(play-jump "$work/level.dmo" "$data" 0:20)
    run_in "$work/$home" "${how[@]}" >"$work/$home.out" 2>"$work/$home.err" &
    echo $! >"$work/$home.pid"
done
# replayed_as_recorded HOME NAME: the playback went through the recording's screens.
replayed_as_recorded() {
    local replayed
    replayed=$(grep -E '^(screens|score|wrote)' "$work/$2.out")
    if [ "$replayed" != "$expected" ]; then
        echo "the playback in the $1 home went another way:"
        echo "$replayed"
        exit 1
    fi
}
for home in $homes; do
    wait "$(cat "$work/$home.pid")" || fail "the playback in the $home home failed: $(cat "$work/$home.err")"
    replayed_as_recorded "$home" "$home"
    grep "Could not" "$work/$home.err" && fail "the playback in the $home home told of a save it never makes"
    if [ "$home" = fullscreen-2d ]; then
        grep -qx 'jump dialog: showed "0:30"' "$work/$home.out" ||
            fail "the jump dialog did not show the player's last time: $(grep '^jump' "$work/$home.out")"
        changes=$(unchanged "$work/$home" "$work/$home.before" 0:20) ||
            fail "the playback in the $home home changed more than the time asked: $changes"
        echo "the playback in the $home home matches, kept the time asked and left its other files alone"
        continue
    fi
    changes=$(unchanged "$work/$home" "$work/$home.before") || fail "the playback in the $home home changed its files: $changes"
    echo "the playback in the $home home matches and left its files alone"
done
# The next playback's dialog shows the time the last one kept. This time Ok is clicked, while the
# replayed run is inactive: the dialog takes the viewer's mouse all the same.
snapshot "$work/fullscreen-2d" "$work/fullscreen-2d.before"
run_in "$work/fullscreen-2d" play-jump-click "$work/level.dmo" "$data" 0:10 >"$work/jump-again.out" 2>"$work/jump-again.err" ||
    fail "the second playback with a jump failed: $(cat "$work/jump-again.err")"
replayed_as_recorded fullscreen-2d jump-again
grep "Could not" "$work/jump-again.err" && fail "the second playback with a jump told of a save it never makes"
grep -qx 'jump dialog: showed "0:20"' "$work/jump-again.out" ||
    fail "the jump dialog did not show the time the last playback kept: $(grep '^jump' "$work/jump-again.out")"
changes=$(unchanged "$work/fullscreen-2d" "$work/fullscreen-2d.before" 0:10) ||
    fail "the second playback with a jump changed more than the time asked: $changes"
echo "the next playback's jump dialog showed the time kept, and only that time changed again"

# The demo cut short: it plays what it holds and ends there, also when only the saves at its quit
# are missing (a few bytes). Each cut plays in a home of its own, the short ones in copies of the
# recording's home, whose save files a false "Could not save" would name. Beside them, a playback
# whose window is closed half way: the run quits without the recording's answers.
size=$(stat -c %s "$work/level.dmo")
cuts="third 1 8 32"
for cut in $cuts; do
    if [ "$cut" = third ]; then
        head -c $((size * 2 / 3)) "$work/level.dmo" >"$work/cut-$cut.dmo"
        home="$work/window-3d"
    else
        head -c $((size - cut)) "$work/level.dmo" >"$work/cut-$cut.dmo"
        home="$work/cut-$cut"
        cp -a "$work/recorded" "$home"
    fi
    echo "$home" >"$work/cut-$cut.home"
    snapshot "$home" "$home.before"
    run_in "$home" play "$work/cut-$cut.dmo" "$data" >"$work/cut-$cut.out" 2>"$work/cut-$cut.err" &
    echo $! >"$work/cut-$cut.pid"
done
snapshot "$work/fullscreen-2d" "$work/fullscreen-2d.before"
run_in "$work/fullscreen-2d" play-close "$work/level.dmo" "$data" >"$work/closed.out" 2>"$work/closed.err"
closed=$?
for cut in $cuts; do
    pid=$(cat "$work/cut-$cut.pid")
    home=$(cat "$work/cut-$cut.home")
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "the playback of the demo cut by $cut did not end by itself"
    fi
    wait "$pid"
    code=$?
    err="$work/cut-$cut.err"
    [ "$code" -eq 1 ] || fail "the playback of the demo cut by $cut ended with code $code, not 1: $(cat "$err")"
    grep -q "the demo file $work/cut-$cut.dmo ran out at update [0-9]*, before its recorded run ended (the file was cut short)" \
        "$err" || fail "the playback of the demo cut by $cut did not say why it ended: $(cat "$err")"
    grep "Could not" "$work/cut-$cut.out" "$err" && fail "the playback of the demo cut by $cut told of a save it never makes"
    grep -E "play\.url|fscommand" "$work/cut-$cut.out" "$err" && fail "a playback acted on publisher hooks never found"
    changes=$(unchanged "$home" "$home.before") || fail "the playback of the demo cut by $cut changed its files: $changes"
    echo "the playback of the demo cut by $cut ended with its message and left its files alone"
done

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

# The stream starts after the magic, version, seed, version text, marker block and run length.
version_length=$(od -An -tu2 -j12 -N2 "$work/level.dmo" | tr -d ' ')
marker_size=$(od -An -tu4 -j$((14 + version_length)) -N4 "$work/level.dmo" | tr -d ' ')
stream=$((14 + version_length + 4 + marker_size + 4))
start_flips="$((stream + 1)) $((stream + 3)) $((stream + 5))"
end_flips="$((size - 42)) $((size - 12)) $((size - 5)) $((size - 1))"
flips="$start_flips $end_flips"
for offset in $flips; do
    python3 -c 'import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[int(sys.argv[3])] ^= 0xFF
open(sys.argv[2], "wb").write(data)' "$work/level.dmo" "$work/flip-$offset.dmo" "$offset"
done
# Another version, whose text would colour the terminal red.
{
    head -c 12 "$work/level.dmo"
    printf '\x05\x00\x1b[31m'
    tail -c +$((15 + version_length)) "$work/level.dmo"
} >"$work/flip-version.dmo"
for flip in $flips version; do
    home="$work/flip-$flip"
    cp -a "$work/recorded" "$home"
    snapshot "$home" "$home.before"
    run_in "$home" play "$work/flip-$flip.dmo" "$data" >"$work/flip-$flip.out" 2>"$work/flip-$flip.err" &
    echo $! >"$work/flip-$flip.pid"
done
end_found=0
for flip in $flips version; do
    home="$work/flip-$flip"
    err="$work/flip-$flip.err"
    wait "$(cat "$work/flip-$flip.pid")"
    code=$?
    # The start's entries are the same in every recording; near the end, where the run's timing
    # decides what lies where, a flip may change no more than a value (a pointer step, a stored
    # byte), which no check can tell from a real run: such a playback runs through as recorded.
    if [ "$code" -eq 0 ] && [[ " $end_flips " == *" $flip "* ]]; then
        grep -E "Could not|cut short" "$work/flip-$flip.out" "$err" &&
            fail "the playback of the demo flipped at $flip told of a cut or a save"
        changes=$(unchanged "$home" "$home.before") ||
            fail "the playback of the demo flipped at $flip changed its files: $changes"
        echo "the playback of the demo flipped at $flip changed a value only, played through and left its files alone"
        continue
    fi
    [ "$code" -eq 1 ] || fail "the playback of the demo flipped at $flip ended with code $code, not 1: $(cat "$err")"
    [[ " $end_flips " == *" $flip "* ]] && end_found=$((end_found + 1))
    if [ "$flip" = version ]; then
        grep -qF "This demo file appears to be for '<0x1B>[31m'" "$err" ||
            fail "the playback of another version did not show its version escaped: $(cat -v "$err")"
        grep -q $'\x1b' "$err" && fail "the playback of another version sent a control character to the terminal"
    else
        # Refused at once, in a box of three lines; stopped later, in one line.
        tr '\n' ' ' <"$err" | grep -q "demo file $work/flip-$flip.dmo \?is damaged or was not recorded by this version of the game \?(at update [0-9]* it holds " ||
            fail "the playback of the demo flipped at $flip did not say it is damaged: $(cat "$err")"
    fi
    grep -E "Could not|cut short" "$work/flip-$flip.out" "$err" &&
        fail "the playback of the demo flipped at $flip told of a cut or a save"
    changes=$(unchanged "$home" "$home.before") || fail "the playback of the demo flipped at $flip changed its files: $changes"
    echo "the playback of the demo flipped at $flip said it is damaged ($(grep -o 'it holds [^)]*' "$err" || echo "another version")) and left its files alone"
done
[ "$end_found" -gt 0 ] || fail "no flip near the end of the demo was found to be damaged"
