#!/usr/bin/env bash
# Adding a folder of 1,000 JPEGs of 12 megapixels with sizes on: the configurator's per-file work
# (header size and entry rules, AddEntry_bench) against a minimal C program that reads the same
# headers with libjpeg's jpeg_read_header (jpeg_headers); and, when lumoset is built, the whole
# addition through the main window with rows and the list's repaint (MainWindow_bench,
# offscreen), with the number of times the list painted per addition. Prints the medians and the
# ratios to the C program.
#
#   bench/add_entries.sh [BUILD_DIR [JPEG_DIR]]
#
# BUILD_DIR (default: build) must hold bench/AddEntry_bench and bench/jpeg_headers, and may hold
# bench/MainWindow_bench. JPEG_DIR
# (default: ${TMPDIR:-/tmp}/lumora-bench-jpegs) is filled by bench/make_jpegs.sh when incomplete.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
jpegs=${2:-${TMPDIR:-/tmp}/lumora-bench-jpegs}
rounds=${ROUNDS:-15}

for program in "$build/bench/AddEntry_bench" "$build/bench/jpeg_headers"; do
    [[ -x $program ]] || { echo "missing: $program (build the bench targets)" >&2; exit 2; }
done
"$here/make_jpegs.sh" "$jpegs" 1000

# The C loop's median time of one pass over the folder, in ms.
floor_ms() {
    "$build/bench/jpeg_headers" "$jpegs" "$rounds" | sed -E 's/.*: ([0-9.]+) ms.*/\1/'
}

# Both read every header once before measuring, so both run with the files in the page cache. The
# floor is measured before and after the rest and the lower one taken: a busy moment of a shared
# machine during one measurement would otherwise make the ratios look better than they are.
c_before=$(floor_ms)

ours_ms=$(LUMORA_BENCH_JPEGS=$jpegs "$build/bench/AddEntry_bench" \
    --benchmark_filter='^BM_AddEntries' --benchmark_repetitions="$rounds" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { print $3 }')

window_bench=$build/bench/MainWindow_bench
window_row=
if [[ -x $window_bench ]]; then
    # Median row: name, iterations, real_time, cpu_time, time_unit, ..., then the "paints" counter.
    window_row=$(LUMORA_BENCH_JPEGS=$jpegs "$window_bench" --benchmark_filter='^BM_AddAll' \
        --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null | awk -F, '$1 ~ /_median"?$/')
fi

c_after=$(floor_ms)
c_ms=$(awk -v a="$c_before" -v b="$c_after" 'BEGIN { print (a < b ? a : b) }')

echo "jpeg_read_header in C:          1000 headers: $c_ms ms (lower of $c_before and $c_after, medians of $rounds)"
echo "headers + entry rules (lumora): 1000 files: $ours_ms ms (median of $rounds)"
awk -v ours="$ours_ms" -v c="$c_ms" \
    'BEGIN { printf "ratio lumora / C:               %.2f\n", ours / c }'

if [[ -z $window_row ]]; then
    echo "main window: skipped ($window_bench is not built)"
    exit 0
fi
window_ms=$(cut -d, -f3 <<<"$window_row")
paints=$(awk -F, '{ print $NF }' <<<"$window_row")
echo "«Добавить все», dialog shown:   1000 files: $window_ms ms (median of $rounds), list painted $paints time(s)"
awk -v ours="$window_ms" -v c="$c_ms" \
    'BEGIN { printf "ratio main window / C:          %.2f (at most 3)\n", ours / c }'
