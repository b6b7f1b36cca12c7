#!/usr/bin/env bash
# Builds lumo4.exe and lumoreg.exe for 64-bit Windows and checks them under Wine: a rotation
# end to end (desktop values, state file, delete marks, a Cyrillic folder, the Windows directory
# with and without "SystemRoot"), bitmaps byte-identical to the Linux lumo4's from the same
# picture, letter and resolution, and failures that end with status 1 and a log line, not a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [[ "${1:-}" != --checks ]]; then
    # ---- packages ----
    scripts/install-deps.sh --windows

    # ---- build: the Windows programs, and the Linux lumo4 they are compared with ----
    scripts/build-windows.sh --tests
    cmake -S . -B build -G Ninja -DLUMORA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$(nproc)" --target lumo4 lumoreg

    # ---- the checks, in a process of their own ----
    # Once in many runs a Wine call fails with no message, outside anything of ours. The checks
    # then run once more in a fresh prefix, saying so; a fault of ours fails both runs.
    if ! bash "$0" --checks; then
        echo "test-windows: the checks failed; once more in a fresh Wine prefix" >&2
        bash "$0" --checks
    fi
    exit 0
fi

# A failing command names itself, so that no failure of the checks is silent.
trap 'echo "test-windows: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
linux_bin=$root/build/bin
windows_bin=$root/build-windows/bin
helper=$root/build-windows/lumora/bin/desktop_wallpaper.exe

# ---- a fresh Wine prefix that never waits for a person ----
work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-windows.XXXXXX")
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
unset LUMORA_PREFIX DISPLAY WAYLAND_DISPLAY
export LANG=C.UTF-8  # Wine turns our UTF-8 arguments into the wide command line by the locale
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wineserver -p  # stays up between the runs below: each run then takes a tenth of a second
wineboot --init >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null

# ---- the core's unit tests ----
ctest --test-dir build-windows/lumora --output-on-failure -j "$(nproc)"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_equal() {  # what, expected, actual
    if [[ "$2" != "$3" ]]; then
        fail "$1: expected [$2], got [$3]"
    fi
}

# The folder Windows gives for %LOCALAPPDATA%, as Windows and as a Unix path.
local_data_win=$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
local_data=$(winepath -u "$local_data_win")
local_data=${local_data%/}
bitmaps_win="$local_data_win\Lumora\bitmaps"
windows_dir_unix=$local_data/Lumora/windows
log=$local_data/Lumora/lumo4.log

# A desktop value as Windows stores it: `wine reg query` prints Cyrillic as "???", an export is
# UTF-16LE. In the .reg text backslashes are doubled; they are undoubled here.
desktop_value() {
    wine reg export 'HKCU\Control Panel\Desktop' "$work/desktop.reg" /y >/dev/null
    iconv -f UTF-16LE -t UTF-8 "$work/desktop.reg" | tr -d '\r' |
        sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g'
}
# The state file as UTF-8 lines, from Windows-1251.
state_text() {
    iconv -f WINDOWS-1251 -t UTF-8 "$1" | tr -d '\r'
}

# ---- pictures, made by ImageMagick from patterns ----
pictures=$work/pictures
mkdir -p "$pictures/Картинки"
convert -size 640x480 gradient:navy-orange -swirl 90 -quality 88 "$pictures/sea.jpg"
convert -size 333x211 pattern:checkerboard -fill red -draw 'circle 160,100 160,20' \
    -quality 92 -sampling-factor 1x1 -interlace JPEG "$pictures/sun.jpg"
convert -size 97x61 pattern:hexagons -type TrueColor "BMP3:$pictures/grid.bmp"
convert -size 1200x300 plasma:fractal -seed 7 -quality 85 "$pictures/Картинки/Лес.jpg"
convert -size 200x150 gradient:white-black -quality 90 "$pictures/broken.jpg"
head -c 700 "$pictures/broken.jpg" >"$pictures/broken.tmp" && mv "$pictures/broken.tmp" "$pictures/broken.jpg"

# The same pictures on Windows' drive C: and in a Linux folder, each with its own lumo4.
win_root_unix=$WINEPREFIX/drive_c/lumora-test
cp -r "$pictures" "$win_root_unix"
linux_root=$work/linux-pictures
cp -r "$pictures" "$linux_root"
win_root='C:\lumora-test'
names=('sea.jpg|B' 'sun.jpg|C' 'grid.bmp|N' 'Картинки\Лес.jpg|B')
win_path() { echo "$win_root\\$1"; }
linux_path() { echo "$linux_root/${1//\\//}"; }

# A schedule as the configurator writes it on Windows: Windows-1251 with CR LF.
write_schedule() {  # file, path function
    local line
    for line in "${names[@]}"; do
        printf '%s\r\n' "$($2 "${line%|*}")|${line##*|}"
    done | iconv -f UTF-8 -t WINDOWS-1251 >"$1"
}

# Windows: no "SystemRoot" on NT, so the Windows directory is %LOCALAPPDATA%\Lumora\windows.
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v SystemRoot >/dev/null 2>&1; then
    fail "a fresh Wine prefix unexpectedly has SystemRoot under CurrentVersion"
fi
wine "$windows_bin/lumoreg.exe" add 'HKLM\Software\Brenvik\Lumora' /v Resolution1 /d 800 /f >/dev/null
wine "$windows_bin/lumoreg.exe" add 'HKLM\Software\Brenvik\Lumora' /v Resolution2 /d 600 /f >/dev/null
mkdir -p "$windows_dir_unix/System"
write_schedule "$windows_dir_unix/System/LumoraPics.ini" win_path
printf 'active=1\r\n' >"$windows_dir_unix/System/Lumora.ini"

# Linux: its own prefix, the same resolution and schedule.
export LUMORA_PREFIX=$work/linux-prefix
"$linux_bin/lumoreg" add 'HKLM\Software\Brenvik\Lumora' /v Resolution1 /d 800 /f >/dev/null
"$linux_bin/lumoreg" add 'HKLM\Software\Brenvik\Lumora' /v Resolution2 /d 600 /f >/dev/null
write_schedule "$LUMORA_PREFIX/windows/System/LumoraPics.ini" linux_path
printf 'active=1\r\n' >"$LUMORA_PREFIX/windows/System/Lumora.ini"
unset LUMORA_PREFIX
# Only its bitmaps and values are compared: no Linux desktop is there to show them.
linux_lumo4() { LUMORA_PREFIX=$work/linux-prefix LUMORA_DESKTOP=none "$linux_bin/lumo4"; }
linux_wallpaper() {
    LUMORA_PREFIX=$work/linux-prefix "$linux_bin/lumoreg" query 'HKCU\Control Panel\Desktop' \
        /v Wallpaper | sed -n 's/^ *Wallpaper *REG_SZ *//p'
}

# ---- the rotation, step by step: picture, wallpaper (a generated one is named after the
# picture in the bitmaps folder), tile, style, next line ----
bitmaps_compared=0
steps=(
    'sea.jpg|sea|0|0|2|generated'
    'sun.jpg|sun|0|0|3|generated'
    'grid.bmp|grid.bmp|1|0|4|source'
    'Картинки\Лес.jpg|Лес|0|0|1|generated'
)
previous_unix=
for step in "${steps[@]}"; do
    IFS='|' read -r picture wallpaper tile style next kind <<<"$step"
    label="step with $picture"
    status=0
    wine "$windows_bin/lumo4.exe" || status=$?
    expect_equal "$label: lumo4.exe exit status" 0 "$status"
    status=0
    linux_lumo4 || status=$?
    expect_equal "$label: Linux lumo4 exit status" 0 "$status"

    if [[ $kind == generated ]]; then
        # <stem>-<16 hex digits of the path's hash>.bmp, never beside the picture.
        expected_wallpaper=$(desktop_value Wallpaper)
        if [[ $expected_wallpaper != "$bitmaps_win\\$wallpaper-"????????????????.bmp ]]; then
            fail "$label: Wallpaper [$expected_wallpaper] is not a bitmap of $wallpaper in $bitmaps_win"
        fi
        wallpaper_unix=$(winepath -u "$expected_wallpaper")
    else
        expected_wallpaper=$(win_path "$wallpaper")
        wallpaper_unix=$win_root_unix/${wallpaper//\\//}
    fi
    echo "  $label: Wallpaper=$(desktop_value Wallpaper) SPI=$(wine "$helper" | tr -d '\r')" \
        "state=$(state_text "$windows_dir_unix/System/Lumora.ini" | tr '\n' ' ')"
    expect_equal "$label: Wallpaper" "$expected_wallpaper" "$(desktop_value Wallpaper)"
    expect_equal "$label: TileWallpaper" "$tile" "$(desktop_value TileWallpaper)"
    expect_equal "$label: WallpaperStyle" "$style" "$(desktop_value WallpaperStyle)"
    expect_equal "$label: SPI_GETDESKWALLPAPER" "$expected_wallpaper" "$(wine "$helper" | tr -d '\r')"

    expected_state="active=$next"
    if [[ $kind == generated ]]; then
        expected_state+=$'\n'"delete file"$'\n'"$expected_wallpaper"
    fi
    state_file=$windows_dir_unix/System/Lumora.ini
    expect_equal "$label: state file" "$expected_state" "$(state_text "$state_file")"
    if [[ $(grep -c $'\r$' "$state_file") != $(wc -l <"$state_file") ]]; then
        fail "$label: state file lines do not all end in CR LF"
    fi
    # The previous step's generated bitmap went with its delete mark.
    if [[ -n $previous_unix && -e $previous_unix ]]; then
        fail "$label: the previous bitmap $previous_unix was not deleted"
    fi
    [[ -f $wallpaper_unix ]] || fail "$label: no wallpaper file $wallpaper_unix"
    if [[ $kind == generated ]]; then
        if [[ -s $wallpaper_unix ]] && cmp -s "$wallpaper_unix" "$(linux_wallpaper)"; then
            bitmaps_compared=$((bitmaps_compared + 1))
        else
            fail "$label: the bitmap differs from the Linux lumo4's"
        fi
        previous_unix=$wallpaper_unix
    else
        previous_unix=
    fi
done
expect_equal "bitmaps compared with the Linux build" 3 "$bitmaps_compared"
# Nothing was written beside the pictures.
expect_equal "files in the picture folder" "$(cd "$pictures" && find . | sort)" \
    "$(cd "$win_root_unix" && find . | sort)"

# ---- the Windows directory named by "SystemRoot" ----
root_dir_unix=$WINEPREFIX/drive_c/lumora-root
mkdir -p "$root_dir_unix/System"
write_schedule "$root_dir_unix/System/LumoraPics.ini" win_path
printf 'active=2\r\n' >"$root_dir_unix/System/Lumora.ini"
wine "$windows_bin/lumoreg.exe" add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v SystemRoot /d 'C:\lumora-root' /f >/dev/null
status=0
wine "$windows_bin/lumo4.exe" || status=$?
expect_equal "with SystemRoot: exit status" 0 "$status"
sun_bitmap=$(desktop_value Wallpaper)
[[ $sun_bitmap == "$bitmaps_win\\sun-"* ]] || fail "with SystemRoot: Wallpaper [$sun_bitmap]"
expect_equal "with SystemRoot: state file" $'active=3\ndelete file\n'"$sun_bitmap" \
    "$(state_text "$root_dir_unix/System/Lumora.ini")"
wine "$windows_bin/lumoreg.exe" delete 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v SystemRoot /f >/dev/null

# ---- steps started two at a time take turns (the prefix's lock, LockFileEx): ten steps round a
# schedule of three lines apply lines 1, 2, 3, 1, ... 1 and name line 2 next, with no bitmap left
# but the one the state marks ----
names=('sea.jpg|B' 'sun.jpg|C' 'grid.bmp|N')
write_schedule "$windows_dir_unix/System/LumoraPics.ini" win_path
printf 'active=1\r\n' >"$windows_dir_unix/System/Lumora.ini"
# The checks above leave bitmaps named only by state files they have since rewritten: start with none.
rm -f "$(winepath -u "$bitmaps_win")"/*
for pair in 1 2 3 4 5; do
    wine "$windows_bin/lumo4.exe" 2>"$work/first.err" &
    first=$!
    wine "$windows_bin/lumo4.exe" 2>"$work/second.err" &
    second=$!
    status=0
    wait "$first" || status=$?
    expect_equal "pair $pair of steps at once: first exit status" 0 "$status"
    status=0
    wait "$second" || status=$?
    expect_equal "pair $pair of steps at once: second exit status" 0 "$status"
done
state_lines=$(state_text "$windows_dir_unix/System/Lumora.ini")
expect_equal "steps at once: the line named next" active=2 "$(head -n 1 <<<"$state_lines")"
marked=$(sed -n 3p <<<"$state_lines")
expect_equal "steps at once: bitmaps left" "${marked##*\\}" \
    "$(ls "$(winepath -u "$bitmaps_win")")"
[[ -f $local_data/Lumora/rotation.lock ]] || fail "no lock file in the prefix"

# ---- lumoreg.exe on the Windows registry: Cyrillic names, letter case, a whole tree ----
check_key='HKCU\Software\Lumora-check'
wine "$windows_bin/lumoreg.exe" add "$check_key\Проверка" /v 'Имя' /d 'Значение' /f >/dev/null
wine reg export "$check_key" "$work/check.reg" /y >/dev/null
expect_equal "lumoreg.exe add, as Windows stores it" '"Имя"="Значение"' \
    "$(iconv -f UTF-16LE -t UTF-8 "$work/check.reg" | tr -d '\r' | grep '^"Имя"=')"
expect_equal "lumoreg.exe query in other letter case" \
    $'HKEY_CURRENT_USER\\Software\\Lumora-check\\Проверка\n    Имя    REG_SZ    Значение' \
    "$(wine "$windows_bin/lumoreg.exe" query 'hkcu\software\lumora-check\ПРОВЕРКА' /v 'иМЯ' | tr -d '\r' | sed '/^$/d')"
wine "$windows_bin/lumoreg.exe" delete "$check_key" /f >/dev/null
status=0
wine "$windows_bin/lumoreg.exe" query "$check_key" >/dev/null 2>&1 || status=$?
expect_equal "lumoreg.exe query of a deleted tree: exit status" 1 "$status"

# ---- failures: exit status 1 and one more log line, never a crash ----
expect_failure() {  # label
    local before=0 after status=0
    [[ -f $log ]] && before=$(wc -l <"$log")
    wine "$windows_bin/lumo4.exe" 2>"$work/stderr" || status=$?
    expect_equal "$1: exit status" 1 "$status"
    after=$(wc -l <"$log" 2>/dev/null || echo 0)
    expect_equal "$1: lines added to lumo4.log" 1 $((after - before))
    echo "  $1: $(tail -n 1 "$log" | tr -d '\r')"
}
names=('broken.jpg|B')
write_schedule "$windows_dir_unix/System/LumoraPics.ini" win_path
printf 'active=1\r\n' >"$windows_dir_unix/System/Lumora.ini"
expect_failure "damaged picture"
rm "$windows_dir_unix/System/LumoraPics.ini"
expect_failure "missing schedule"

if ((failures > 0)); then
    echo "test-windows: $failures check(s) failed" >&2
    exit 1
fi
echo "test-windows: all checks passed; $bitmaps_compared bitmaps byte-identical to the Linux build's"
