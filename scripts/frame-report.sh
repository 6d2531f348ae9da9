#!/usr/bin/env bash
# Frames as a player sees them: the real program under Xvfb, driven to the main menu, the board
# (idle and played) and a mini-game (as started, then in software), with the draws per second,
# the median and worst gap between frames, the updates per second and the processor share of
# the whole process at each, beside a blank SDL window presenting the same picture at 60 Hz in
# the same X server (before and after the game, so a change in the machine's load shows).
#
#   scripts/frame-report.sh [run folder] [seconds per state]     (FRAME_WINDOWED=1: in a window)
#
# The run folder is a build's bin/ with frame_probe and the data set (default build-rel/bin, else
# build/bin); the blank window is that build's bench-bin/blank_presenter. FRAME_COMPARE=<run
# folder> runs a second build's probe in the same server right after, for before/after figures.
# Needs xvfb-run. Exit code 1 when a program fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
run="${1:-}"
if [[ -z "$run" ]]; then
    run="$root/build-rel/bin"
    [[ -x "$run/frame_probe" ]] || run="$root/build/bin"
fi
seconds="${2:-8}"
blank="$run/../bench-bin/blank_presenter"
for program in "$run/frame_probe" "$blank"; do
    if [[ ! -x "$program" ]]; then
        echo "frame-report: $program is missing (build the frame_probe and blank_presenter targets)" >&2
        exit 1
    fi
done
if ! command -v xvfb-run > /dev/null; then
    echo "frame-report: xvfb-run is not installed" >&2
    exit 1
fi

run_probe() {
    local folder="$1"
    local home
    home=$(mktemp -d)
    mkdir -p "$home/config" "$home/data" "$home/run"
    chmod 700 "$home/run"
    echo "== $folder"
    (cd "$folder" && XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
        SDL_AUDIODRIVER=dummy FRAME_SECONDS="$seconds" ./frame_probe 2> "$home/stderr") || {
        cat "$home/stderr" >&2
        rm -rf "$home"
        return 1
    }
    rm -rf "$home"
}

BLANK_ARGS=""
[[ "${FRAME_WINDOWED:-}" == 1 ]] && BLANK_ARGS="--windowed"

if [[ -n "${FRAME_REPORT_DISPLAY:-}" ]]; then
    # Inside the X server: the floor, the game (and the build compared), the floor again.
    "$blank" "$seconds" 60 $BLANK_ARGS
    run_probe "$run"
    if [[ -n "${FRAME_COMPARE:-}" ]]; then run_probe "$FRAME_COMPARE"; fi
    "$blank" "$seconds" 60 $BLANK_ARGS
    exit 0
fi
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
FRAME_REPORT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$run" "$seconds"
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
