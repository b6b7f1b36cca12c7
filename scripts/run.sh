#!/usr/bin/env bash
# Sets up, builds and starts lumoset from build/bin (where its data files and lumo4 are) with the
# default prefix.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "lumoset needs a graphical display: run it in a desktop session, or under Xvfb: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi

scripts/install-deps.sh
# The programs only: the tests' packages need not be there.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_BUILD_TESTS=OFF \
    -DLUMORA_BUILD_BENCH=OFF >/dev/null
cmake --build build --target lumoset lumo4 lumoreg -j "$(nproc)"
cd build/bin
exec ./lumoset
