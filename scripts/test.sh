#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize: the same in an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tests

build=build
select=()
options=(-DLUMORA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_BUILD_TESTS=ON
    -DLUMORA_BUILD_BENCH=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
    build=build-asan
    options=(-DLUMORA_WERROR=ON -DLUMORA_SANITIZE=ON -DLUMORA_BUILD_TESTS=ON -DLUMORA_BUILD_BENCH=OFF
        -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # Qt's X11 platform trips the sanitizer inside libxkbcommon-x11 (a string read past its buffer
    # while the keymap loads), before any of our code runs; the windows those tests drive are run
    # offscreen under the sanitizer all the same.
    select=(-LE xcb)
fi

cmake -S . -B "$build" -G Ninja "${options[@]}"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${select[@]}"
