#!/usr/bin/env bash
# lumo4's «Лучший вид» step for a 1920x1080 screen against its floor, `djpeg -scale 1/2` of the
# same photograph, in instructions (callgrind, which the machine's load does not change), in
# wall-clock time and in processor time (user + system; medians of interleaved runs), and the
# resampler's own instructions. lumo4's times also hold what djpeg writing to /dev/null does not:
# starting with more libraries, the registry, writing the 6 MB bitmap and waiting for it and the
# state file to reach the disk. The last lines measure that: a step on a 32x24 photograph, which
# has almost nothing to decode and gives the same bitmap.
#
#   bench/best_fit_cost.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#   PHOTOS="like12mp3x2" ROUNDS=21 bench/best_fit_cost.sh build
#
# BUILD_DIR (default: build) holds bin/lumo4, bin/lumoreg and bench/make_photo_jpeg. A
# BEFORE_BUILD_DIR's lumo4 (an earlier build) is measured in the same run, for before and after.
# The photographs are the Google benchmarks' photograph-like JPEGs (bench/PhotoLikeJpeg.h), made
# in PHOTO_DIR (default ${TMPDIR:-/tmp}/lumora-bench-photos) when missing: a camera's 12 MP in 3:2
# (4272x2848), 12 MP in 4:3 and 24 MP in 3:2. Goals: at most 1.3 x the floor at 12 MP 3:2, 1.2 x
# at 12 MP 4:3 and 24 MP.
set -euo pipefail

COST_TOOLS="djpeg" source "$(dirname "$0")/cost_builds.sh" "$@"
photos=${PHOTO_DIR:-${TMPDIR:-/tmp}/lumora-bench-photos}
rounds=${ROUNDS:-11}
[[ -x $build/bench/make_photo_jpeg ]] || { echo "no make_photo_jpeg in $build/bench" >&2; exit 2; }

declare -A sizes=([like12mp3x2]="4272 2848" [like12mp]="4000 3000" [like24mp]="6000 4000")
declare -A goals=([like12mp3x2]=1.3 [like12mp]=1.2 [like24mp]=1.2)
mkdir -p "$photos"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One prefix per lumo4: the resolution, and before every run one schedule line and "active=1".
prepare() {  # prefix lumoreg
    "$2" add 'HKLM\Software\Brenvik\Lumora' /v Resolution1 /d 1920 /f >/dev/null
    "$2" add 'HKLM\Software\Brenvik\Lumora' /v Resolution2 /d 1080 /f >/dev/null
}
schedule() {  # prefix photo
    mkdir -p "$1/windows/System"
    printf '%s|B\r\n' "$2" >"$1/windows/System/LumoraPics.ini"
    printf 'active=1\r\n' >"$1/windows/System/Lumora.ini"
}
names=(after) && bins=("$build/bin")
[[ -n $before ]] && names+=(before) && bins+=("$before/bin")
for i in "${!names[@]}"; do
    LUMORA_PREFIX=$work/${names[$i]} prepare "$work/${names[$i]}" "${bins[$i]}/lumoreg"
done
lumo4() {  # index photo
    schedule "$work/${names[$1]}" "$2"
    LUMORA_PREFIX=$work/${names[$1]} LUMORA_DESKTOP=none "${bins[$1]}/lumo4"
}

# Instructions of a whole run, and of the resampler (its construction and rows, less the rows'
# sink, which places them on the canvas).
total() { callgrind_annotate "$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'; }
inclusive() {  # file pattern: the function's own line, not the lines of its callers' calls
    callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$1" 2>/dev/null |
        awk -v p="$2" 'index($0, p) && $3 != "=>" { gsub(",", "", $1); print $1; exit }'
}
resampler() {
    local rows ctor sink
    rows=$(inclusive "$1" "AreaResampler::PushRow()")
    ctor=$(inclusive "$1" "AreaResampler::AreaResampler(")
    sink=$(inclusive "$1" "UprightPlacement::PushRow(")
    echo $((rows + ctor - ${sink:-0}))
}

# Appends "wall cpu" in milliseconds of one run of a command to the file.
timed() {  # file command...
    local file=$1 TIMEFORMAT='%3R %3U %3S'
    shift
    { time "$@" >/dev/null 2>&1; } 2>>"$file.raw"
    tail -n 1 "$file.raw" | awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' >>"$file"
}
median() {  # file column
    awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

printf '%-12s %-6s %12s %12s %6s %5s %10s | %-21s | %-21s\n' "" "" instructions "" "" "" "" \
    "wall ms" "cpu ms"
printf '%-12s %-6s %12s %12s %6s %5s %10s | %6s %6s %7s | %6s %6s %7s\n' photo lumo4 lumo4 djpeg \
    ratio goal resampler lumo4 djpeg ratio lumo4 djpeg ratio
for name in ${PHOTOS:-like12mp3x2 like12mp like24mp}; do
    photo=$photos/$name.jpg
    if [[ ! -s $photo ]]; then
        echo "making $photo (${sizes[$name]/ /x})" >&2
        # shellcheck disable=SC2086
        "$build/bench/make_photo_jpeg" "$photo" ${sizes[$name]}
    fi
    valgrind --tool=callgrind --callgrind-out-file="$work/djpeg.out" \
        djpeg -scale 1/2 -outfile /dev/null "$photo" 2>/dev/null
    floor=$(total "$work/djpeg.out")
    rm -f "$work"/*.times*
    for ((round = 0; round < rounds; ++round)); do
        for i in "${!names[@]}"; do
            schedule "$work/${names[$i]}" "$photo"
            LUMORA_PREFIX=$work/${names[$i]} LUMORA_DESKTOP=none timed "$work/$i.times" \
                "${bins[$i]}/lumo4"
        done
        timed "$work/djpeg.times" djpeg -scale 1/2 -outfile /dev/null "$photo"
    done
    for i in "${!names[@]}"; do
        schedule "$work/${names[$i]}" "$photo"
        LUMORA_PREFIX=$work/${names[$i]} LUMORA_DESKTOP=none valgrind --tool=callgrind \
            --callgrind-out-file="$work/lumo4.out" "${bins[$i]}/lumo4" 2>/dev/null
        awk -v p="$name" -v n="${names[$i]}" -v l="$(total "$work/lumo4.out")" -v d="$floor" \
            -v g="${goals[$name]:--}" -v r="$(resampler "$work/lumo4.out")" \
            -v t="$(median "$work/$i.times" 1)" -v dt="$(median "$work/djpeg.times" 1)" \
            -v c="$(median "$work/$i.times" 2)" -v dc="$(median "$work/djpeg.times" 2)" \
            'BEGIN { printf "%-12s %-6s %11.1fM %11.1fM %6.3f %5s %9.1fM | %6d %6d %7.3f | %6d %6d %7.3f\n",
                     p, n, l / 1e6, d / 1e6, l / d, g, r / 1e6, t, dt, t / dt, c, dc, c / dc }'
    done
done

tiny=$work/tiny.jpg
"$build/bench/make_photo_jpeg" "$tiny" 32 24
for ((round = 0; round < rounds; ++round)); do
    for i in "${!names[@]}"; do
        schedule "$work/${names[$i]}" "$tiny"
        LUMORA_PREFIX=$work/${names[$i]} LUMORA_DESKTOP=none timed "$work/tiny$i.times" \
            "${bins[$i]}/lumo4"
    done
done
for i in "${!names[@]}"; do
    printf 'all but the decode: %s lumo4 on a 32x24 photograph: %d ms wall, %d ms cpu\n' "${names[$i]}" \
        "$(median "$work/tiny$i.times" 1)" "$(median "$work/tiny$i.times" 2)"
done
