#!/usr/bin/env bash
# Installs what Lumora needs on Debian: with no option, what building and running the programs
# takes. Safe to run again.
# --tests adds what the tests and benchmarks build and run with; --bench the programs the
# benchmarks compare with; --fuzz clang and libFuzzer; --windows the Windows build and Wine;
# --package what building, checking and trying the Debian package takes.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libjpeg62-turbo-dev libsqlite3-dev
    qt6-base-dev qt6-translations-l10n libgl-dev
    # lumoset's translations: lupdate and lrelease, and the CMake functions that run them
    # (Qt6LinguistTools: qt_add_translations).
    qt6-l10n-tools qt6-tools-dev
    # Qt's platform screen: the primary screen's size in native pixels, not rounded through a scale.
    qt6-base-private-dev
    fonts-liberation2 fonts-dejavu-core
    # The desktop bridge: xcb paints the root window of plain X11 and reads its monitors (RandR),
    # GIO reaches GSettings and D-Bus.
    libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libglib2.0-dev
)
tests=(
    clang-format libgtest-dev libgmock-dev libbenchmark-dev
    imagemagick xvfb xauth
    # xrandr sets the monitors of a virtual display, as a user's tool does.
    x11-xserver-utils
    # A real window manager over Xvfb, for the tests of which window is in front and has the focus;
    # XTest: those tests click as a user does, through the X server.
    openbox libxcb-xtest0-dev
    # The real desktop services the bridge's tests run: a session bus, GSettings with dconf and
    # the GNOME, Cinnamon and MATE schemas, xfconf.
    dbus dbus-daemon gsettings-desktop-schemas dconf-gsettings-backend dconf-service
    cinnamon-desktop-data mate-desktop-common xfconf libxfconf-0-3 desktop-file-utils
    # sway runs headless for real and grim reads its screen; duktape evaluates the KDE script.
    sway grim duktape
    # LXQt's desktop, pcmanfm-qt, runs for real on Xvfb.
    pcmanfm-qt
    # KDE Plasma's own shell, run for real on Xvfb (plasma-desktop gives it its desktop layout);
    # qdbus for scripts/check-kde.sh.
    plasma-workspace plasma-desktop qdbus-qt5
    # Xorg's dummy driver: two real RandR outputs, which Qt takes for two screens (Xvfb has one).
    xserver-xorg-core xserver-xorg-video-dummy
)
for option in "$@"; do
    case "$option" in
        --tests) packages+=("${tests[@]}") ;;
        --bench) packages+=(graphicsmagick libvips-tools libjpeg-turbo-progs time hyperfine libgdk-pixbuf2.0-bin jq) ;;
        # clang with libFuzzer and the sanitizer runtimes; llvm for llvm-symbolizer's stack traces.
        --fuzz) packages+=(clang libclang-rt-dev llvm) ;;
        # The Windows programs and their checks under Wine: the 64-bit posix-thread compilers only
        # (the mingw-w64 metapackage would add the 32-bit ones), nasm for libjpeg-turbo's SIMD code
        # and dpkg-dev to unpack its Debian source package.
        --windows) packages+=(g++-mingw-w64-x86-64-posix wine64 wine nasm dpkg-dev) ;;
        # dpkg-shlibdeps (dpkg-dev) finds the package's Depends; lintian, appstreamcli and
        # desktop-file-validate check it; man-db's man -w proves the manual pages are found;
        # Xvfb and xprop (x11-utils) read the window lumoset shows.
        --package) packages+=(dpkg-dev file lintian appstream desktop-file-utils man-db perl
                              xvfb xauth x11-utils) ;;
        *) echo "unknown option: $option (known: --tests, --bench, --fuzz, --windows, --package)" >&2 && exit 2 ;;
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
