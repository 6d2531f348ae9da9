#!/usr/bin/env bash
# Runs a game program with its settings, save files and instance lock in a fresh temporary home,
# so a test never touches the player's own files and never meets another running copy.
set -u
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/run"
chmod 700 "$home/run"
XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" "$@"
