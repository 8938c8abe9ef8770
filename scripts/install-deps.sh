#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the engine need.
# Does nothing when they are all present; uses sudo only when not root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache clang-format pkg-config
    libogre-1.12-dev
    libois-dev
    libtinyxml-dev
    libpng-dev
    libprotobuf-dev protobuf-compiler
    libopenal-dev libsndfile1-dev
    libsdl2-dev
    libx11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libboost-graph-dev
    xvfb xauth xdotool x11-utils
    libgl1-mesa-dri
    fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
