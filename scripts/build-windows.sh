#!/usr/bin/env bash
# Builds lumo4.exe and lumoreg.exe for 64-bit Windows with mingw-w64, static, into
# build-windows/bin. libjpeg-turbo is built from Debian's source package of the very version the
# Linux build uses (so both decode to the same pixels) and GoogleTest from Debian's sources; both
# are kept in build-windows/deps and built once. With --tests: the unit tests as well.
# Needs what `scripts/install-deps.sh --windows` installs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-windows
deps=$build/deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
tests=OFF
if [[ "${1:-}" == "--tests" ]]; then
    tests=ON
fi

# ---- libjpeg-turbo: the source package of the installed libjpeg62-turbo-dev ----
if [[ ! -f $deps/lib/libjpeg.a ]]; then
    version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo-dev)
    work=$build/jpeg-source
    rm -rf "$work" && mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
    # A private list of source repositories: the machine's apt configuration stays as it is.
    cat >"$work/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
LIST
    apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o APT::Sandbox::User=root)
    apt-get "${apt_options[@]}" update >/dev/null
    (cd "$work" && apt-get "${apt_options[@]}" source "libjpeg-turbo=$version" >/dev/null)
    source_dir=$(find "$work" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
    cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
        -DENABLE_SHARED=0 -DWITH_SIMD=1 -DWITH_TURBOJPEG=0 >/dev/null
    cmake --build "$work/build" -j "$(nproc)" --target install >/dev/null
    rm -rf "$work"
fi

# ---- GoogleTest, from Debian's sources ----
if [[ $tests == ON && ! -f $deps/lib/libgtest.a ]]; then
    cmake -S /usr/src/googletest -B "$build/gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$build/gtest" -j "$(nproc)" --target install >/dev/null
    rm -rf "$build/gtest"
fi

# ---- Lumora ----
cmake -S . -B "$build/lumora" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_WERROR=ON -DLUMORA_BUILD_TESTS=$tests \
    -DJPEG_INCLUDE_DIR="$deps/include" -DJPEG_LIBRARY="$deps/lib/libjpeg.a" \
    -DGTest_DIR="$deps/lib/cmake/GTest" >/dev/null
cmake --build "$build/lumora" -j "$(nproc)"

# Nothing but the system's own DLLs: the programs must run from a bare folder.
for program in lumo4 lumoreg; do
    exe=$build/lumora/bin/$program.exe
    while read -r dll; do
        case "${dll,,}" in
            advapi32.dll | kernel32.dll | msvcrt.dll | user32.dll | shell32.dll) ;;
            *) echo "$exe needs $dll, which Windows does not have" >&2 && exit 1 ;;
        esac
    done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
    install -D -m 0755 "$exe" "$build/bin/$program.exe"
done
echo "built $build/bin/lumo4.exe and $build/bin/lumoreg.exe"
