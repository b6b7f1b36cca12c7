#!/usr/bin/env bash
# What a lumo4 step costs as its schedule grows: instructions (callgrind, which the machine's load
# does not change) of one step at the last of 10, 1,000, 100,000 and 1,000,000 lines, the farthest
# line from the start and so the most the step reads. Every line names a picture of its own, as a
# photographer's library would (/home/photographer/Pictures/2026/12/IMG_0000123.jpg|C, 49 bytes
# with its CR LF); the last names a 32x24 photograph, placed «По центру», which the step prepares.
# Goals: at 100,000 lines at most 1.5 x the step at 10 lines, at 1,000,000 lines at most 3 x.
#
#   bench/schedule_length_cost.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#   LINES="10 100000" bench/schedule_length_cost.sh build
#
# BUILD_DIR (default: build) holds bin/lumo4, bin/lumoreg and bench/make_photo_jpeg; a
# BEFORE_BUILD_DIR's bin/lumo4 (an earlier build) is measured in the same run, for before and after.
set -euo pipefail

source "$(dirname "$0")/cost_builds.sh" "$@"
[[ -x $build/bench/make_photo_jpeg ]] || { echo "no make_photo_jpeg in $build/bench" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo=$work/tiny.jpg
"$build/bench/make_photo_jpeg" "$photo" 32 24

names=(after) && bins=("$build/bin")
[[ -n $before ]] && names+=(before) && bins+=("$before/bin")
for i in "${!names[@]}"; do
    for value in "Resolution1 1920" "Resolution2 1080"; do
        LUMORA_PREFIX=$work/${names[$i]} "${bins[$i]}/lumoreg" add 'HKLM\Software\Brenvik\Lumora' \
            /v "${value% *}" /d "${value#* }" /f >/dev/null
    done
done

total() { callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'; }

printf '%10s %-6s %14s %8s %6s\n' lines lumo4 instructions "x 10" goal
declare -A base
for lines in ${LINES:-10 1000 100000 1000000}; do
    schedule=$work/schedule.ini
    awk -v n="$lines" -v last="$photo" 'BEGIN {
        for (i = 1; i < n; ++i) printf "/home/photographer/Pictures/2026/12/IMG_%07d.jpg|C\r\n", i
        printf "%s|C\r\n", last }' >"$schedule"
    for i in "${!names[@]}"; do
        prefix=$work/${names[$i]}
        mkdir -p "$prefix/windows/System"
        cp "$schedule" "$prefix/windows/System/LumoraPics.ini"
        printf 'active=%d\r\n' "$lines" >"$prefix/windows/System/Lumora.ini"
        LUMORA_PREFIX=$prefix LUMORA_DESKTOP=none valgrind --tool=callgrind \
            --callgrind-out-file="$work/lumo4.out" "${bins[$i]}/lumo4" 2>/dev/null
        grep -q '^active=1' "$prefix/windows/System/Lumora.ini" ||
            { echo "the step at line $lines did not go back to line 1" >&2; exit 1; }
        count=$(total "$work/lumo4.out")
        [[ -n ${base[$i]:-} ]] || base[$i]=$count
        goal=-
        ((lines == 100000)) && goal=1.5
        ((lines == 1000000)) && goal=3
        awk -v l="$lines" -v n="${names[$i]}" -v c="$count" -v b="${base[$i]}" -v g="$goal" \
            'BEGIN { printf "%10d %-6s %13.1fM %8.2f %6s\n", l, n, c / 1e6, c / b, g }'
    done
done
