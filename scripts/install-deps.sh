#!/usr/bin/env bash
# Installs, through apt-get, whatever the build, the tests and the benchmarks need and the
# machine does not have yet. Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git
  libsdl2-dev libpng-dev libjpeg-dev zlib1g-dev
  libvorbisidec-dev libvorbis-dev libogg-dev libmpg123-dev libxmp-dev libopenjp2-7-dev
  libfreetype-dev libfontconfig-dev libloki-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core fonts-noto-color-emoji
  xvfb xauth libxtst-dev xfonts-base
  clang libclang-rt-14-dev clang-format
  libbox2d-dev libchipmunk-dev libpixman-1-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
