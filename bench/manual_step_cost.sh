#!/usr/bin/env bash
# What `lumora next` and `lumora previous` cost against the logon's lumo4 step they stand beside:
# instructions (callgrind, which the machine's load does not change) of each on a 12 MP
# photograph placed «Лучший вид» for 1920 × 1080, from the same state, with the desktop left
# alone (LUMORA_DESKTOP=none), so that each measures its step and not a desktop's. The goal:
# `lumora next` at most 1.2 × the lumo4 step.
#
#   bench/manual_step_cost.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) holds bin/lumo4, bin/lumora, bin/lumoreg and bench/make_photo_jpeg.
set -euo pipefail

source "$(dirname "$0")/cost_builds.sh" "${1:-build}"
[[ -x $build/bin/lumora ]] || { echo "no lumora in $build/bin" >&2; exit 2; }
[[ -x $build/bench/make_photo_jpeg ]] || { echo "no make_photo_jpeg in $build/bench" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_photo_jpeg" "$work/a.jpg" 4000 3000
"$build/bench/make_photo_jpeg" "$work/b.jpg" 4000 3000

total() { callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'; }

# A prefix with the rotation on, showing line 1 and naming line 2 next. The runner's Run value is
# left out: the step is measured, not the logon's other programs.
fresh_prefix() {
    rm -rf "$work/prefix"
    mkdir -p "$work/prefix/windows/System"
    for value in "Resolution1 1920" "Resolution2 1080"; do
        LUMORA_PREFIX=$work/prefix "$build/bin/lumoreg" add 'HKLM\Software\Brenvik\Lumora' \
            /v "${value% *}" /d "${value#* }" /f >/dev/null
    done
    printf '%s|B\r\n%s|B\r\n' "$work/a.jpg" "$work/b.jpg" >"$work/prefix/windows/System/LumoraPics.ini"
    printf 'active=2\r\n' >"$work/prefix/windows/System/Lumora.ini"
}

measure() {  # name, command...
    local name=$1
    shift
    fresh_prefix
    LUMORA_PREFIX=$work/prefix LUMORA_DESKTOP=none valgrind --tool=callgrind \
        --callgrind-out-file="$work/$name.out" "$@" >/dev/null 2>&1 ||
        { echo "$name failed" >&2; exit 1; }
    grep -q '^active=' "$work/prefix/windows/System/Lumora.ini" ||
        { echo "$name left no active line" >&2; exit 1; }
    total "$work/$name.out"
}

step=$(measure lumo4 "$build/bin/lumo4")
printf '%-16s %14s %8s %6s\n' program instructions "x lumo4" goal
for row in "lumo4|$build/bin/lumo4" "lumora next|$build/bin/lumora next" \
    "lumora previous|$build/bin/lumora previous"; do
    name=${row%%|*}
    read -r -a command <<<"${row#*|}"
    count=$step
    [[ $name == lumo4 ]] || count=$(measure "${name// /_}" "${command[@]}")
    goal=-
    [[ $name == "lumora next" ]] && goal=1.2
    awk -v n="$name" -v c="$count" -v b="$step" -v g="$goal" \
        'BEGIN { printf "%-16s %13.1fM %8.3f %6s\n", n, c / 1e6, c / b, g }'
done
