#!/usr/bin/env bash
# Installs the Debian packages Vrel builds and runs with, when any is missing,
# then configures and builds the tree in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

# One package to a line, so that additions merge cleanly.
packages=(
  cmake
  ninja-build
  g++
  pkgconf
  libogre-1.12-dev
  ogre-1.12-tools
  libois-dev
  liblua5.1-0-dev
  libopenal-dev
  libalut-dev
  libvorbis-dev
  libtheora-dev
  libogg-dev
  libpugixml-dev
  libx11-dev
  libxfixes-dev
  libboost-filesystem-dev
  libboost-date-time-dev
  libboost-thread-dev
  libboost-system-dev
  libgtest-dev
  libbenchmark-dev
  librecast-dev
  xvfb
  xauth
  libgl1-mesa-dri
  fonts-dejavu-core
  xdotool
  imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_type=${VREL_BUILD_TYPE:-RelWithDebInfo}
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type"
fi
cmake --build build --parallel "${VREL_JOBS:-$(nproc)}"
