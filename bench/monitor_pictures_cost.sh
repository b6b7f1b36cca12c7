#!/usr/bin/env bash
# A step that gives every monitor a picture of its own against the step of one monitor: instructions
# (callgrind, which the machine's load does not change) of a whole lumo4 step, the show included,
# with two 12 MP photographs placed «Лучший вид»: on one 1920x1080 screen, then with «Своя картинка
# на каждом мониторе» ("PerMonitor") on 1920x1080 beside 1080x1920 (a 3000x1920 Xvfb screen), where
# each monitor takes a photograph of its own. Goal: at most 2.1 times the one monitor's step (two
# decodes are the floor). Then each step's peak resident memory: at most 64 MB, whatever the count
# of monitors, since the pictures are prepared one after the other.
#
#   bench/monitor_pictures_cost.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) holds bin/lumo4, bin/lumoreg and bench/make_photo_jpeg.
set -euo pipefail

COST_TOOLS="Xvfb xrandr" source "$(dirname "$0")/cost_builds.sh" "${1:-build}"
[[ -x $build/bench/make_photo_jpeg ]] || { echo "no make_photo_jpeg in $build/bench" >&2; exit 2; }

work=$(mktemp -d)
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/xvfb_screens.sh"
start_xvfb one 1920x1080
start_xvfb two 3000x1920
DISPLAY=$display_two xrandr --setmonitor HDMI-1 1080/286x1920/508+1920+0 none >/dev/null
DISPLAY=$display_two xrandr --setmonitor '*DP-1' 1920/508x1080/286+0+0 screen >/dev/null
"$build/bench/make_photo_jpeg" "$work/a.jpg" 4000 3000
"$build/bench/make_photo_jpeg" "$work/b.jpg" 3000 4000

total() { callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'; }

fresh_prefix() {  # per-monitor value or nothing
    local prefix=$work/prefix
    rm -rf "$prefix"
    local values=("Resolution1 1920" "Resolution2 1080")
    [[ -n $1 ]] && values+=("PerMonitor 1")
    for value in "${values[@]}"; do
        LUMORA_PREFIX=$prefix "$build/bin/lumoreg" add 'HKLM\Software\Brenvik\Lumora' \
            /v "${value% *}" /d "${value#* }" /f >/dev/null
    done
    mkdir -p "$prefix/windows/System"
    printf '%s|B\r\n%s|B\r\n' "$work/a.jpg" "$work/b.jpg" >"$prefix/windows/System/LumoraPics.ini"
    printf 'active=1\r\n' >"$prefix/windows/System/Lumora.ini"
}
step() {  # name display per-monitor: instructions of the step
    fresh_prefix "$3"
    DISPLAY=$2 LUMORA_PREFIX=$work/prefix LUMORA_DESKTOP=x11 valgrind --tool=callgrind \
        --callgrind-out-file="$work/$1.out" "$build/bin/lumo4" >/dev/null 2>&1 ||
        { echo "the $1 step failed" >&2; exit 1; }
    total "$work/$1.out"
}
peak() {  # display per-monitor: the step's peak resident memory in MB
    fresh_prefix "$2"
    DISPLAY=$1 LUMORA_PREFIX=$work/prefix LUMORA_DESKTOP=x11 /usr/bin/time -f %M \
        "$build/bin/lumo4" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'
}

one=$(step one "$display_one" "")
two=$(step two "$display_two" 1)
grep -q '^monitor picture' "$work/prefix/windows/System/Lumora.ini" ||
    { echo "the two-monitor step gave the monitors no pictures of their own" >&2; exit 1; }
printf '%-34s %14s %8s %6s %10s\n' step instructions "x one" goal "peak MB"
awk -v c="$one" -v m="$(peak "$display_one" "")" \
    'BEGIN { printf "%-34s %13.1fM %8.3f %6s %10s\n", "one monitor, one picture", c / 1e6, 1, "-", m }'
awk -v c="$two" -v b="$one" -v m="$(peak "$display_two" 1)" \
    'BEGIN { printf "%-34s %13.1fM %8.3f %6s %10s\n", "two monitors, a picture each", c / 1e6, c / b, 2.1, m }'
