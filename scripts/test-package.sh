#!/usr/bin/env bash
# Installs the Debian package on this machine (as root), tries what it installed from PATH, then
# purges it and checks that nothing of it is left and that the autostart entry the rotation left
# behind is one the session now skips. The package is purged however the checks end, and a
# package left by an earlier, interrupted run is purged first, so the script can run again.
#   scripts/test-package.sh [lumora_<version>_amd64.deb]    (without one, builds it first)
# Everything the programs write goes to a temporary folder: prefix, HOME, XDG folders.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
    echo "test-package.sh installs and purges a package: run it as root" >&2
    exit 2
fi
deb=${1:-}
if [[ -z $deb ]]; then
    bash scripts/build-package.sh
    deb=$(ls build-package/lumora_*_amd64.deb)
fi
deb=$(realpath "$deb")

scratch=$(mktemp -d)
cleanup() {
    dpkg --purge lumora >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT
dpkg --purge lumora >/dev/null 2>&1 || true

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what" >&2
    fi
}

dpkg -i "$deb"
dpkg -L lumora >"$scratch/files"

# The programs, started from PATH as a user would, with everything they write under $scratch and
# no desktop touched.
prefix=$scratch/prefix
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u XDG_DATA_HOME \
        HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" LUMORA_PREFIX="$prefix" \
        LUMORA_DESKTOP=none "$@"
}
mkdir -p "$scratch/home" "$scratch/config"
for program in lumoset lumo4 lumora lumoreg lumora-logon; do
    check "$program is on PATH in /usr/bin" test "$(command -v "$program")" = "/usr/bin/$program"
done
check "lumoreg writes the resolution" run lumoreg add 'HKLM\Software\Brenvik\Lumora' /v Resolution1 /d 640
check "lumoreg writes the resolution" run lumoreg add 'HKLM\Software\Brenvik\Lumora' /v Resolution2 /d 480
# A schedule of one picture the package itself installs.
mkdir -p "$prefix/windows/System"
printf '/usr/share/lumora/not.bmp|B\r\n' >"$prefix/windows/System/LumoraPics.ini"
printf 'active=1\r\n' >"$prefix/windows/System/Lumora.ini"
check "lumo4 takes a step" run lumo4
run lumoreg query 'HKCU\Control Panel\Desktop' /v Wallpaper >"$scratch/wallpaper" || true
check "lumo4 wrote the wallpaper value" grep -q "$prefix/" "$scratch/wallpaper"
# lumora between logons, as the launcher's actions run it.
check "lumora --help tells its commands" bash -c "LANGUAGE=en lumora --help | grep -q '^  previous '"
check "lumora next takes a step" run lumora next
check "lumora previous takes a step back" run lumora previous
check "lumora pause holds the picture" run lumora pause
run lumora status >"$scratch/status" || true
check "lumora status tells the pause" grep -qx 'paused: yes' "$scratch/status"
check "lumora status tells the picture" grep -qx 'picture: /usr/share/lumora/not.bmp' "$scratch/status"
check "lumora resume ends the pause" run lumora resume
check "lumora tells a command it does not know by status 2" test "$(run lumora sideways >/dev/null 2>&1; echo $?)" = 2
check "lumoreg tells a missing key by its status" test "$(run lumoreg query 'HKCU\Nothing' >/dev/null 2>&1; echo $?)" = 1

# The launcher, the metainfo and the icons, all named after the component id.
id=com.brenvik.lumora
launcher=/usr/share/applications/$id.desktop
metainfo=/usr/share/metainfo/$id.metainfo.xml
check "the launcher is valid" desktop-file-validate "$launcher"
check "the launcher starts /usr/bin/lumoset" grep -qx 'Exec="/usr/bin/lumoset"' "$launcher"
check "the launcher names the icon" grep -qx "Icon=$id" "$launcher"
check "the launcher has its two actions" grep -qx 'Actions=next-picture;previous-picture;' "$launcher"
check "the next-picture action runs lumora next" grep -qx 'Exec="/usr/bin/lumora" next' "$launcher"
check "the previous-picture action runs lumora previous" grep -qx 'Exec="/usr/bin/lumora" previous' "$launcher"
check "the actions are named in Russian" grep -qx 'Name\[ru\]=Следующая картинка' "$launcher"
check "the actions are named in Russian" grep -qx 'Name\[ru\]=Предыдущая картинка' "$launcher"
check "the metainfo is valid" appstreamcli validate --no-net --pedantic "$metainfo"
check "the metainfo names the launcher" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "the scalable icon is in hicolor" test -f "/usr/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256; do
    check "the ${size}px icon is a ${size} x ${size} PNG" \
        bash -c "file -b /usr/share/icons/hicolor/${size}x${size}/apps/$id.png | grep -q '^PNG image data, $size x $size,'"
done

# The licence: GPL-3.0-or-later in the copyright file (Debian's format, pointing at the licence's
# text on the system) and in the metainfo; the changelog is the project's, its newest entry this
# package's version.
version=$(dpkg-deb -f "$deb" Version)
check "the copyright file is in Debian's format" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' /usr/share/doc/lumora/copyright
check "the copyright file names the GPL, version 3 or later" grep -qx 'License: GPL-3+' /usr/share/doc/lumora/copyright
check "the copyright file points at the GPL's text" grep -q '/usr/share/common-licenses/GPL-3' /usr/share/doc/lumora/copyright
check "the metainfo names the licence" grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"
zcat /usr/share/doc/lumora/changelog.gz >"$scratch/changelog"
check "the changelog's newest entry is $version" test "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version"
check "the changelog tells what changed" test "$(grep -c '^  \* ' "$scratch/changelog")" -ge 3
# lumoset's English: installed among the data files, which lumoset reads first, and built into the
# program (a Qt resource, :/i18n/lumoset_en.qm) for when that cannot be read. Its texts are UTF-16
# in both, as Qt's .qm files keep them.
check "lumoset's English translation is installed" bash -c "strings -e b /usr/share/lumora/translations/lumoset_en.qm | grep -qx 'Untitled.iml'"
check "lumoset carries its English translation" bash -c "strings -e b /usr/bin/lumoset | grep -qx 'Untitled.iml'"
# Each manual page has the sections a user looks for: how it is started (--help, --version among
# the options), the files it uses (the registry's write-ahead log among them) and examples.
for program in lumoset lumo4 lumora lumoreg lumora-logon; do
    check "man -w $program" test "$(man -w "$program")" = "/usr/share/man/man1/$program.1.gz"
    MANWIDTH=80 man "$program" >"$scratch/$program.txt" 2>&1 || true
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'SEE ALSO'; do
        check "man $program has $section" grep -qx "$section" "$scratch/$program.txt"
    done
    for word in --help --version registry.db-wal; do
        check "man $program tells of $word" grep -q -- "$word" "$scratch/$program.txt"
    done
done
check "man lumoreg has the whole synopsis" \
    bash -c "for word in /ve /y REG_SZ REG_EXPAND_SZ REG_DWORD; do grep -q -- \$word '$scratch/lumoreg.txt' || exit 1; done"
check "man lumoset tells how to remove every trace" grep -qx 'REMOVING LUMORA' "$scratch/lumoset.txt"

# lumoset running on an X display: its window carries the icon at the small sizes and the large,
# and its WM_CLASS is the launcher's StartupWMClass, so that docks and task switchers show the
# window as the launcher's.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    DISPLAY=$display xwininfo -root >/dev/null 2>&1 && break
    sleep 0.2
done
env -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u XDG_DATA_HOME HOME="$scratch/home" \
    XDG_CONFIG_HOME="$scratch/config" LUMORA_PREFIX="$prefix" LUMORA_DESKTOP=none \
    DISPLAY="$display" LANGUAGE=en lumoset >"$scratch/lumoset.log" 2>&1 &
lumoset=$!
window=
for _ in $(seq 100); do
    window=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | awk '/Untitled\.iml/ {print $1; exit}') || true
    [[ -n $window ]] && break
    sleep 0.2
done
check "lumoset shows its window" test -n "$window"
if [[ -n $window ]]; then
    DISPLAY=$display xprop -id "$window" WM_CLASS _NET_WM_ICON >"$scratch/xprop" 2>&1 || true
    wm_class=$(sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p' "$scratch/xprop")
    startup_class=$(sed -n 's/^StartupWMClass=//p' "$launcher")
    check "lumoset's WM_CLASS ($wm_class) is the launcher's StartupWMClass" test "$wm_class" = "$startup_class"
    for size in 16 24 32 48 128; do
        check "lumoset's window icon has ${size} x ${size}" grep -q "Icon ($size x $size)" "$scratch/xprop"
    done
fi
kill "$lumoset" "$xvfb" 2>/dev/null || true
wait "$lumoset" "$xvfb" 2>/dev/null || true

# The rotation switched on: lumo4 in the Run key and the autostart entry lumoset writes then
# (platform/desktop/AutostartEntry.cpp; only the window writes it, so its text is written here), with a
# prefix of its own, so the entry starts the runner through env and names it in TryExec.
run lumoreg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' /v Lumo4.exe /d /usr/bin/lumo4
entry=$scratch/config/autostart/lumora-logon.desktop
mkdir -p "$(dirname "$entry")"
cat >"$entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=Lumora
Name[ru]=Lumora: смена обоев при входе
Comment=Runs the programs registered to start at logon and shows the wallpaper
Comment[ru]=Запускает программы, зарегистрированные для запуска при входе, и показывает обои
Exec=env LUMORA_PREFIX=$prefix /usr/bin/lumora-logon
TryExec=/usr/bin/lumora-logon
NoDisplay=true
Terminal=false
X-GNOME-Autostart-enabled=true
ENTRY
check "the autostart entry is valid" desktop-file-validate "$entry"
try_exec=$(sed -n 's/^TryExec=//p' "$entry")
check "the session would start the entry" test -x "$try_exec"
# What the session does at logon: the runner runs lumo4, the next step.
check "lumora-logon runs the Run key" run lumora-logon

dpkg --purge lumora
check "the package is gone" bash -c '! dpkg-query -W -f="\${Status}" lumora 2>/dev/null | grep -q installed'
# Every file is gone; a folder stays only if another package owns it or something else is in it.
while IFS= read -r path; do
    if [[ -d $path && ! -L $path ]]; then
        if [[ -z $(ls -A "$path") ]] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
            check "no empty folder $path is left" false
        fi
    elif [[ -e $path || -L $path ]]; then
        check "no file $path is left" false
    fi
done <"$scratch/files"
check "nothing is left in /usr/share/lumora" test ! -e /usr/share/lumora
check "nothing is left in /usr/share/doc/lumora" test ! -e /usr/share/doc/lumora
# The rotation was left on: the entry is still there, but its TryExec names a program that is gone,
# so the session skips it rather than report a missing program.
check "the leftover entry names a runner that is gone" test ! -e "$try_exec"

echo "package: $passed passed, $failed failed"
((failed == 0))
