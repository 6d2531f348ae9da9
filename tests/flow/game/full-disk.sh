#!/usr/bin/env bash
# The game's data folder on a full disk: a 1 MiB tmpfs, mounted in a mount namespace of this
# script's own (so root only; skipped with 77 where that cannot be had). A first run quits on
# SIGTERM and saves its options and high scores; the disk is then filled, and a second run's quit
# on SIGTERM must say on standard error which files could not be saved and why, keep the files
# of the first run as they were, leave no temporary file and end with exit code 1.
# Usage: full-disk.sh <program>
set -u
program="$1"
if [ -z "${FULL_DISK_NAMESPACE:-}" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "skipped: mounting a tmpfs needs root"; exit 77; }
    FULL_DISK_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@" ||
        { echo "skipped: no mount namespace"; exit 77; }
fi

work=$(mktemp -d)
trap 'umount "$work/data" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/data" "$work/run"
chmod 700 "$work/run"
mount -t tmpfs -o size=1m,mode=0700 tmpfs "$work/data" || { echo "skipped: no tmpfs"; exit 77; }
save="$work/data/Kestrelsoft/Brambleway/SaveData"

# run NAME: the game started, and quit with SIGTERM once it has run a few seconds.
run() {
    (cd "$(dirname "$program")" && XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout --preserve-status -s TERM 8 "./$(basename "$program")" >"$work/$1.out" 2>"$work/$1.err")
}

run first || { echo "the first run ended with $?"; cat "$work/first.err"; exit 1; }
for file in options.dat scoreslists.dat; do
    [ -s "$save/$file" ] || { echo "the first run did not save $file"; exit 1; }
done
cp "$save/options.dat" "$save/scoreslists.dat" "$work/"

# Every block of the disk taken.
dd if=/dev/zero of="$work/data/filler" bs=4096 2>/dev/null
run full
code=$?
cat "$work/full.err"
[ "$code" -eq 1 ] || { echo "the quit on a full disk ended with $code, not 1"; exit 1; }
for file in options.dat scoreslists.dat; do
    line="Brambleway: Could not save $save/$file: No space left on device. The previous save is kept."
    grep -qxF "$line" "$work/full.err" || { echo "no line on standard error for $file"; exit 1; }
    cmp -s "$save/$file" "$work/$file" || { echo "$file was changed"; exit 1; }
done
leftover=$(find "$save" -name '*.tmp*')
[ -z "$leftover" ] || { echo "temporary files were left: $leftover"; exit 1; }
echo "ok: the full disk was told and the previous saves kept"
