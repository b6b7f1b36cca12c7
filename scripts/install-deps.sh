#!/usr/bin/env bash
# Installs what Lumora needs to build, run and test on Debian. Safe to run again.
# --bench adds the programs the benchmarks compare with; --fuzz adds clang and libFuzzer.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format
    libjpeg62-turbo-dev libsqlite3-dev
    qt6-base-dev qt6-translations-l10n libgl-dev
    # Qt's platform screen: the primary screen's size in native pixels, not rounded through a scale.
    qt6-base-private-dev
    fonts-liberation2 fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    imagemagick xvfb xauth
    # A real window manager over Xvfb, for the tests of which window is in front and has the focus.
    openbox
    # The desktop bridge (xcb, GIO) and the real desktop services its tests run: a session bus,
    # GSettings with dconf and the GNOME, Cinnamon and MATE schemas, xfconf.
    libxcb1-dev libxcb-shm0-dev libglib2.0-dev dbus dbus-daemon
    # XTest: the window manager tests click as a user does, through the X server.
    libxcb-xtest0-dev
    gsettings-desktop-schemas dconf-gsettings-backend dconf-service
    cinnamon-desktop-data mate-desktop-common xfconf libxfconf-0-3 desktop-file-utils
    # sway runs headless for real and grim reads its screen; duktape evaluates the KDE script.
    sway grim duktape
)
for option in "$@"; do
    case "$option" in
        --bench) packages+=(graphicsmagick libvips-tools libjpeg-turbo-progs time hyperfine libgdk-pixbuf2.0-bin jq) ;;
        # clang with libFuzzer and the sanitizer runtimes; llvm for llvm-symbolizer's stack traces.
        --fuzz) packages+=(clang libclang-rt-dev llvm) ;;
        # The Windows programs and their checks under Wine: the 64-bit posix-thread compilers only
        # (the mingw-w64 metapackage would add the 32-bit ones), nasm for libjpeg-turbo's SIMD code
        # and dpkg-dev to unpack its Debian source package.
        --windows) packages+=(g++-mingw-w64-x86-64-posix wine64 wine nasm dpkg-dev) ;;
        *) echo "unknown option: $option (known: --bench, --fuzz, --windows)" >&2 && exit 2 ;;
    esac
done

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
