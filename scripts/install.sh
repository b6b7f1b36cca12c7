#!/usr/bin/env bash
# Builds the programs as users run them (Release, no tests or benchmarks, warnings as errors) in
# build-install/ and installs them under a prefix: ~/.local by default, /usr/local as root, or the
# folder given.
#   scripts/install.sh [prefix]
set -euo pipefail
cd "$(dirname "$0")/.."

default=$HOME/.local
if [[ $(id -u) -eq 0 ]]; then
    default=/usr/local
fi
prefix=${1:-$default}

scripts/install-deps.sh
cmake -S . -B build-install -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON \
    -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build-install -j "$(nproc)"
cmake --install build-install --prefix "$prefix"
