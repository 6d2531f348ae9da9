#!/usr/bin/env bash
# Starts the game from run folders that lack what it needs (no data at all, a damaged
# main.pak, no string table) or with what a careless user passes it (a device as the demo file, a
# count out of range, a demo that is missing), and checks that each start ends with its message
# and exit code 1, without a crash, a hang and without writing a save file; a playback that cannot
# start leaves the settings file as it was. Then starts it whole with its output closed and
# checks that none of its messages landed in the files it opened, and with its output a pipe
# nobody reads, that a message ends nothing.
# Usage: game-startup-failures.sh <program> <physics library> <loose data set folder>
set -u
program="$1"
library="$2"
dataset="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run <name> <expected text> [arguments...]: runs the program in $work/<name>.
run() {
    local name="$1" expected="$2" folder="$work/$1"
    shift 2
    cp "$program" "$folder/"
    cp -P "$library"* "$folder/" 2>/dev/null || cp "$library" "$folder/"
    local home="$work/home-$name"
    mkdir -p "$home/config" "$home/data" "$home/run"
    chmod 700 "$home/run"
    (cd "$folder" && XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 "./$(basename "$program")" "$@" \
        >"$work/$name.out" 2>"$work/$name.err")
    local code=$?
    if [ "$code" -ne 1 ]; then
        echo "FAIL $name: exit code $code, expected 1"; cat "$work/$name.err"; failures=$((failures + 1)); return
    fi
    if ! grep -qF "$expected" "$work/$name.err" "$work/$name.out"; then
        echo "FAIL $name: no message \"$expected\""; cat "$work/$name.err"; failures=$((failures + 1)); return
    fi
    if [ -n "$(find "$home/data" -name '*.dat' 2>/dev/null)" ]; then
        echo "FAIL $name: a save file was written"; failures=$((failures + 1)); return
    fi
    echo "ok $name"
}

mkdir -p "$work/empty"
run empty "Resource file not found"

mkdir -p "$work/damaged"
head -c 4096 /dev/urandom >"$work/damaged/main.pak"
run damaged "The data archive main.pak is damaged"

# The real archive cut in half, and a FIFO in its place (never waited on).
pak="$(dirname "$program")/main.pak"
mkdir -p "$work/truncated"
head -c $(($(stat -c %s "$pak") / 2)) "$pak" >"$work/truncated/main.pak"
run truncated "The data archive main.pak is damaged"
mkdir -p "$work/fifo"
mkfifo "$work/fifo/main.pak"
run fifo "The data archive main.pak is damaged"

# A playback that cannot start leaves the player's settings as they were, byte for byte.
settings_file() { echo "$work/home-$1/config/brambleway/lanternbay+kestrelsoft+fennrow+bwen.settings"; }
own_settings() {
    mkdir -p "$(dirname "$(settings_file "$1")")"
    printf '# Brambleway settings for Lanternbay\\Kestrelsoft\\Fennrow\\BWEN\n[]\nIs3D=dword:1\nMusicVolume=dword:30\nScreenMode=dword:0\n' \
        >"$(settings_file "$1")"
    cp -p "$(settings_file "$1")" "$work/$1.settings"
}
settings_kept() {
    if ! cmp -s "$work/$1.settings" "$(settings_file "$1")" ||
        [ "$(ls -A "$(dirname "$(settings_file "$1")")")" != "$(basename "$(settings_file "$1")")" ]; then
        echo "FAIL $1: the settings were changed"; failures=$((failures + 1))
    fi
}
mkdir -p "$work/zerodemo"
own_settings zerodemo
run zerodemo "Demo file is not a regular file: /dev/zero" -play -demofile=/dev/zero
settings_kept zerodemo
mkdir -p "$work/fifodemo"
mkfifo "$work/fifodemo.dmo"
own_settings fifodemo
run fifodemo "Demo file is not a regular file: $work/fifodemo.dmo" -play "-demofile=$work/fifodemo.dmo"
settings_kept fifodemo
mkdir -p "$work/missingdemo"
own_settings missingdemo
run missingdemo "Demo file not found: $work/missing.dmo" -play "-demofile=$work/missing.dmo"
settings_kept missingdemo
mkdir -p "$work/playnum"
run playnum "Invalid command line parameter: -playnum=-2147483648" -playnum=-2147483648
# A switch typed in UTF-8 reaches the terminal as typed, or escaped where 1252 lacks the character.
mkdir -p "$work/latin" "$work/arabic" "$work/arabicdemo"
run latin "Invalid command line parameter: -café" -café
run arabic "Invalid command line parameter: -<U+0663>" -٣
run arabicdemo "Demo file not found: $work/<U+0663>.dmo" -play "-demofile=$work/٣.dmo"

mkdir -p "$work/nostrings"
cp -r "$dataset"/. "$work/nostrings/"
rm -f "$work/nostrings/properties/strings.xml"
run nostrings "Resource file not found: properties/strings.xml"

# Output closed at start: with the debug log on, a run that quits on SIGTERM leaves its lock, its
# settings and its saves free of log lines (they would take descriptors 1 and 2 otherwise).
home="$work/home-closed"
mkdir -p "$home/config" "$home/data" "$home/run"
chmod 700 "$home/run"
(cd "$(dirname "$program")" && XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BRAMBLEWAY_DEBUG_LOG=1 \
    timeout --preserve-status -s TERM 8 "./$(basename "$program")" >&- 2>&-)
code=$?
if [ "$code" -ne 0 ]; then
    echo "FAIL closed output: exit code $code, expected 0"; failures=$((failures + 1))
elif [ -z "$(find "$home/data" -name options.dat)" ]; then
    echo "FAIL closed output: the quit saved nothing"; failures=$((failures + 1))
elif grep -rlaE "Update Count|Resource Loading Time|Desktop is" "$home"; then
    echo "FAIL closed output: log lines landed in the files above"; failures=$((failures + 1))
else
    echo "ok closed output"
fi

# Output into a pipe whose reader has gone (`2>&1 | true`, a `| tee` closed, a launcher that
# ended), with a damaged options.dat whose message is the first thing written: the game goes on,
# keeps the damaged file, and its quit on SIGTERM saves as usual (exit code 0, not 141).
home="$work/home-pipe"
save="$home/data/Kestrelsoft/Brambleway/SaveData"
mkdir -p "$home/config" "$save" "$home/run"
chmod 700 "$home/run"
printf 'damaged' >"$save/options.dat"
(
    sleep 1  # the reader below has ended by then
    cd "$(dirname "$program")" && XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"         XDG_RUNTIME_DIR="$home/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy         timeout --preserve-status -s TERM 8 "./$(basename "$program")" 2>&1
    echo $? >"$work/pipe.code"
) | true
code=$(cat "$work/pipe.code")
if [ "$code" -ne 0 ]; then
    echo "FAIL broken pipe: exit code $code, expected 0"; failures=$((failures + 1))
elif [ "$(cat "$save/options.dat.bad" 2>/dev/null)" != damaged ]; then
    echo "FAIL broken pipe: the damaged options.dat was not kept"; failures=$((failures + 1))
elif [ "$(stat -c %s "$save/options.dat")" -ne 18 ]; then
    echo "FAIL broken pipe: the quit did not save the options"; failures=$((failures + 1))
else
    echo "ok broken pipe"
fi

[ "$failures" -eq 0 ]
