#!/usr/bin/env bash
# Runs a program (with its arguments) on a private Xvfb server with SDL's X11 driver.
# Exit code 77 (skipped) when Xvfb is not installed.
set -u
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not installed"; exit 77; }
exec xvfb-run -a -s "-screen 0 1024x768x24" env SDL_VIDEODRIVER=x11 "$@"
