#!/usr/bin/env bash
# Installs what Lumora needs to build, run and test on Debian. Safe to run again.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format
    libjpeg62-turbo-dev libsqlite3-dev
    qt6-base-dev qt6-translations-l10n libgl-dev
    fonts-liberation2 fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    imagemagick xvfb xauth
)
if [[ "${1:-}" == "--bench" ]]; then
    packages+=(graphicsmagick libvips-tools libjpeg-turbo-progs time hyperfine)
fi
# The Windows programs and their checks under Wine: the 64-bit posix-thread compilers only (the
# mingw-w64 metapackage would add the 32-bit ones), nasm for libjpeg-turbo's SIMD code and
# dpkg-dev to unpack its Debian source package.
if [[ "${1:-}" == "--windows" ]]; then
    packages+=(g++-mingw-w64-x86-64-posix wine64 wine nasm dpkg-dev)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
