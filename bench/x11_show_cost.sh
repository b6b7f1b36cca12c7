#!/usr/bin/env bash
# The client side of showing a picture on plain X11: instructions (callgrind) of
# X11RootBackground::Show in a lumo4 step that shows a 1920x1080 photograph on an Xvfb screen of
# 1920x1080, placed «По центру» (C), tiled (N), stretched (S) and «Лучший вид» (B): composing
# the screen's pixels and handing them to the server; the step's decoding of the photograph into
# its bitmap is not counted. Goal: at most 3 M (1.5 a pixel) for each. Then the same photograph
# centred on two monitors, 1920x1080 beside 1080x1920 on a screen of 3000x1920
# (X11RootBackground::ShowOnMonitors): goal, no more than the screen's pixels in proportion, 2.78
# times the one monitor's show.
#
#   bench/x11_show_cost.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#
# BUILD_DIR (default: build) holds bin/lumo4, bin/lumoreg and bench/make_photo_jpeg; a
# BEFORE_BUILD_DIR's bin/lumo4 (an earlier build) is measured in the same run.
set -euo pipefail

COST_TOOLS="Xvfb xrandr" source "$(dirname "$0")/cost_builds.sh" "$@"

work=$(mktemp -d)
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/xvfb_screens.sh"
start_xvfb one 1920x1080
start_xvfb two 3000x1920
# The landscape monitor takes Xvfb's only output, the portrait one lies right of it (the server
# keeps them: -noreset).
DISPLAY=$display_two xrandr --setmonitor HDMI-1 1080/286x1920/508+1920+0 none >/dev/null
DISPLAY=$display_two xrandr --setmonitor '*DP-1' 1920/508x1080/286+0+0 screen >/dev/null
photo=$work/photo.jpg
"$build/bench/make_photo_jpeg" "$photo" 1920 1080

names=(after) && bins=("$build/bin")
[[ -n $before ]] && names+=(before) && bins+=("$before/bin")
inclusive() {  # file pattern: the function's own line, not the lines of its callers' calls
    callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$1" 2>/dev/null |
        awk -v p="$2" '!found && index($0, p) && $3 != "=>" { gsub(",", "", $1); print $1; found = 1 }'
}
show() {  # bin letter display function: the instructions of that function in a step
    local prefix=$work/prefix
    rm -rf "$prefix"
    for value in "Resolution1 1920" "Resolution2 1080"; do
        LUMORA_PREFIX=$prefix "$1/lumoreg" add 'HKLM\Software\Brenvik\Lumora' \
            /v "${value% *}" /d "${value#* }" /f >/dev/null
    done
    mkdir -p "$prefix/windows/System"
    printf '%s|%s\r\n' "$photo" "$2" >"$prefix/windows/System/LumoraPics.ini"
    printf 'active=1\r\n' >"$prefix/windows/System/Lumora.ini"
    DISPLAY=$3 LUMORA_PREFIX=$prefix LUMORA_DESKTOP=x11 valgrind --tool=callgrind \
        --callgrind-out-file="$work/lumo4.out" "$1/lumo4" 2>/dev/null
    inclusive "$work/lumo4.out" "X11RootBackground::$4("
}
for i in "${!names[@]}"; do
    for letter in C N S B; do
        cost=$(show "${bins[$i]}" "$letter" "$display_one" Show)
        [[ $letter == C ]] && one=$cost
        awk -v n="${names[$i]}" -v l="$letter" -v s="$cost" \
            'BEGIN { printf "%-6s %s, the show of 1920x1080: %.2f M instructions, %.2f a pixel (goal 3 M)\n",
                     n, l, s / 1e6, s / (1920 * 1080) }'
    done
    two=$(show "${bins[$i]}" C "$display_two" ShowOnMonitors)
    awk -v n="${names[$i]}" -v s="$two" -v o="$one" \
        'BEGIN { printf "%-6s C, two monitors on 3000x1920: %.2f M instructions, %.2f a screen pixel, %.2f x one monitor'"'"'s show (goal %.2f x, the pixels'"'"' ratio)\n",
                 n, s / 1e6, s / (3000 * 1920), s / o, 3000 * 1920 / (1920 * 1080) }'
done
