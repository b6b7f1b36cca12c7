#!/usr/bin/env bash
# Builds the Debian package lumora_<version>_amd64.deb in build-package/ from this checkout: the
# programs as users build them (Release, no tests or benchmarks, warnings as errors) for /usr, with
# Debian's hardening flags, staged and packed by CPack, Depends found by dpkg-shlibdeps. Then
# checks it with lintian and its installed tree with appstreamcli, and fails on any finding.
#   scripts/build-package.sh            -> build-package/lumora_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --package

# The flags every Debian package is built with: stack protector, fortified calls, read-only
# relocations bound at start; lintian reports binaries without them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
cflags="$(dpkg-buildflags --get CFLAGS) $cppflags"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# The changelog's date and the manual pages' date: the last commit's, so that two builds of one
# checkout give the same files.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DLUMORA_WERROR=ON -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_C_FLAGS="$cflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "${LUMORA_JOBS:-$(nproc)}"
rm -f "$build"/lumora_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/lumora_*_amd64.deb)

# The tree the package installs, as software centres read it: the metainfo with its launcher and
# icons. Any finding, down to the pedantic ones, fails the build (validate-tree's status counts
# only errors and warnings, so its report is read too).
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
report=$(appstreamcli validate-tree --no-net --pedantic "$tree" 2>&1) || {
    echo "$report" >&2
    exit 1
}
if grep -q '^[EWIP]: ' <<<"$report"; then
    echo "$report" >&2
    echo "appstreamcli validate-tree reports the findings above" >&2
    exit 1
fi
# Every lintian finding fails the build too, pedantic ones included.
lintian --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 "$deb"
echo "$deb"
