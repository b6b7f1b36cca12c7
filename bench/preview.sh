#!/usr/bin/env bash
# Seeing a photograph: lumoset's preview click, full-screen view and tiled demonstration
# (Preview_bench, offscreen, in one process) against whole-process runs of djpeg,
# gdk-pixbuf-thumbnailer and GraphicsMagick on the same files, all measured in this one run; then
# lumoset's peak resident memory after a preview and a full-screen view of the 24 MP photograph,
# and of a 16000 x 16000 run-length bitmap of half a megabyte (768 MB when held whole; goal: at
# most 150 MB).
# Prints wall-clock and CPU (user + system) times and their ratios: on a loaded machine the CPU
# ratios are the steadier ones.
#
#   bench/preview.sh [BUILD_DIR [PHOTO_DIR]]
#
# BUILD_DIR (default: build) must hold bench/Preview_bench and bench/make_rle_bitmap. PHOTO_DIR (default:
# ${TMPDIR:-/tmp}/lumora-bench-photos) gets photo12.jpg (4272x2848) and photo24.jpg (6000x4000),
# made with ImageMagick (plasma and light sensor-like noise, quality 90: 2.3 and 4.5 MB, near a
# photograph's size) when missing.
set -euo pipefail

build=$(realpath "${1:-build}")
photos=${2:-${TMPDIR:-/tmp}/lumora-bench-photos}
runs=${RUNS:-10}
bench=$build/bench/Preview_bench
[[ -x $bench ]] || { echo "missing: $bench (build the Preview_bench target)" >&2; exit 2; }
[[ -x $build/bench/make_rle_bitmap ]] || {
    echo "missing: $build/bench/make_rle_bitmap (build the make_rle_bitmap target)" >&2
    exit 2
}
for tool in hyperfine djpeg gdk-pixbuf-thumbnailer gm convert jq; do
    command -v $tool >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

mkdir -p "$photos"
for photo in 12:4272x2848 24:6000x4000; do
    file=$photos/photo${photo%%:*}.jpg
    [[ -s $file ]] || convert -size "${photo#*:}" plasma:fractal -blur 0x1 -attenuate 0.04 \
        +noise Gaussian -quality 90 "$file"
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# name|command, timed as whole processes.
tools=(
    "djpeg 1/8 12|djpeg -scale 1/8 -outfile /dev/null $photos/photo12.jpg"
    "djpeg 1/8 24|djpeg -scale 1/8 -outfile /dev/null $photos/photo24.jpg"
    "djpeg 1/2 24|djpeg -scale 1/2 -outfile /dev/null $photos/photo24.jpg"
    "pixbuf 12|gdk-pixbuf-thumbnailer -s 210 $photos/photo12.jpg $scratch/t12.png"
    "pixbuf 24|gdk-pixbuf-thumbnailer -s 210 $photos/photo24.jpg $scratch/t24.png"
    "gm 12|gm convert -size 420x316 $photos/photo12.jpg -thumbnail 210x158 $scratch/g12.png"
    "gm 24|gm convert -size 420x316 $photos/photo24.jpg -thumbnail 210x158 $scratch/g24.png"
)
declare -A wall cpu
for entry in "${tools[@]}"; do
    name=${entry%%|*}
    hyperfine -N -w 2 -r "$runs" --export-json "$scratch/t.json" "${entry#*|}" >/dev/null 2>&1
    wall[$name]=$(jq '.results[0].mean * 1000' "$scratch/t.json")
    cpu[$name]=$(jq '(.results[0].user + .results[0].system) * 1000' "$scratch/t.json")
done

LUMORA_BENCH_PHOTOS=$photos "$bench" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null >"$scratch/ours.json"
ours() {  # benchmark name prefix, real_time or cpu_time: the median, in ms
    jq -r --arg name "$1" --arg column "$2" '[.benchmarks[] | select(.aggregate_name == "median"
        and (.run_name | startswith($name)))][0][$column]' "$scratch/ours.json"
}

row() {  # label, our wall, our cpu, their name, goal
    awk -v label="$1" -v w="$2" -v c="$3" -v tw="${wall[$4]}" -v tc="${cpu[$4]}" -v goal="$5" \
        -v them="$4" 'BEGIN { printf "%-28s %8.1f ms wall %7.1f ms cpu   %-13s %7.1f ms wall %7.1f ms cpu   ratio %.2f wall %.2f cpu (goal %s)\n", label, w, c, them, tw, tc, w / tw, c / tc, goal }'
}
for size in 12 24; do
    w=$(ours "BM_PreviewClick/$size/" real_time)
    c=$(ours "BM_PreviewClick/$size/" cpu_time)
    row "preview click ${size} MP" "$w" "$c" "djpeg 1/8 $size" "<= 1.3"
    row "preview click ${size} MP" "$w" "$c" "pixbuf $size" "<= 0.6"
    row "preview click ${size} MP" "$w" "$c" "gm $size" "-"
done
row "full-screen 24 MP 1920x1080" "$(ours BM_FullScreenView real_time)" \
    "$(ours BM_FullScreenView cpu_time)" \
    "djpeg 1/2 24" "<= 1.5"
echo "tiled demonstration 1x1 on 3840x2160: $(ours BM_TiledDemonstration real_time) ms wall," \
    "$(ours BM_TiledDemonstration cpu_time) ms cpu (goal <= 50 ms)"
LUMORA_BENCH_PHOTOS=$photos "$bench" --peak-memory 2>/dev/null
[[ -s $photos/rle16000.bmp ]] || "$build/bench/make_rle_bitmap" "$photos/rle16000.bmp"
LUMORA_BENCH_PHOTOS=$photos "$bench" --peak-memory rle16000.bmp 2>/dev/null
echo "load average while measured: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
