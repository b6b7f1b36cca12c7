#!/usr/bin/env bash
# The client side of showing a picture on plain X11: instructions (callgrind) of
# X11RootBackground::Show in a lumo4 step that shows a 1920x1080 photograph placed «По центру» on
# an Xvfb screen of 1920x1080 (composing the screen's pixels and handing them to the server; the
# step's decoding of the photograph into its bitmap is not counted). Goal: at most 3 M (1.5 a pixel).
#
#   bench/x11_show_cost.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#
# BUILD_DIR (default: build) holds bin/lumo4, bin/lumoreg and bench/make_photo_jpeg; a
# BEFORE_BUILD_DIR's bin/lumo4 (an earlier build) is measured in the same run.
set -euo pipefail

COST_TOOLS="Xvfb" source "$(dirname "$0")/cost_builds.sh" "$@"

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for ((wait = 0; wait < 100; ++wait)); do [[ -s $work/display ]] && break; sleep 0.1; done
display=$(cat "$work/display")
[[ -n $display ]] || { echo "Xvfb did not start" >&2; exit 1; }
photo=$work/photo.jpg
"$build/bench/make_photo_jpeg" "$photo" 1920 1080

names=(after) && bins=("$build/bin")
[[ -n $before ]] && names+=(before) && bins+=("$before/bin")
inclusive() {  # file pattern: the function's own line, not the lines of its callers' calls
    callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$1" 2>/dev/null |
        awk -v p="$2" '!found && index($0, p) && $3 != "=>" { gsub(",", "", $1); print $1; found = 1 }'
}
for i in "${!names[@]}"; do
    prefix=$work/${names[$i]}
    for value in "Resolution1 1920" "Resolution2 1080"; do
        LUMORA_PREFIX=$prefix "${bins[$i]}/lumoreg" add 'HKLM\Software\Brenvik\Lumora' \
            /v "${value% *}" /d "${value#* }" /f >/dev/null
    done
    mkdir -p "$prefix/windows/System"
    printf '%s|C\r\n' "$photo" >"$prefix/windows/System/LumoraPics.ini"
    printf 'active=1\r\n' >"$prefix/windows/System/Lumora.ini"
    DISPLAY=:$display LUMORA_PREFIX=$prefix LUMORA_DESKTOP=x11 valgrind --tool=callgrind \
        --callgrind-out-file="$work/lumo4.out" "${bins[$i]}/lumo4" 2>/dev/null
    show=$(inclusive "$work/lumo4.out" "X11RootBackground::Show(")
    awk -v n="${names[$i]}" -v s="$show" \
        'BEGIN { printf "%-6s the show of 1920x1080: %.1f M instructions, %.2f a pixel (goal 3 M)\n",
                 n, s / 1e6, s / (1920 * 1080) }'
done
