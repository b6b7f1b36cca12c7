#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, ASan + UBSan) in build-fuzz and runs every one for a bounded
# time, as many at once as there are cores. Any finding (a crash, a sanitizer report, a leak, an
# exception other than lumora::Error, a hang, running out of memory) fails the script; its input
# is kept in build-fuzz/findings/<target>/ and the log in build-fuzz/logs/<target>.log.
#   scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build=build-fuzz

scripts/install-deps.sh --tests --fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DLUMORA_FUZZ=ON -DLUMORA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF -DLUMORA_BUILD_CONFIGURATOR=OFF
cmake --build "$build" -j "$(nproc)" --target lumora_fuzz

# Seeds are made afresh; what fuzzing adds to a corpus stays for the next run in this folder.
rm -rf "$build/seeds" "$build/findings" "$build/logs"
"$build/bin/lumora_fuzz_seeds" "$build/seeds"
mkdir -p "$build/logs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
    local name=$1
    mkdir -p "$build/corpus/$name" "$build/findings/$name"
    # -timeout: one input taking this long is a hang; -rss_limit_mb: a few bytes must not make a
    # parser take gigabytes (the largest picture we take needs under 1 GB).
    "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$name/" \
        "$build/corpus/$name" "$build/seeds/$name" >"$build/logs/$name.log" 2>&1
}

failed=()
running=0
declare -A names
for program in "$build"/bin/fuzz_*; do
    name=${program##*/fuzz_}
    run_target "$name" &
    names[$!]=$name
    running=$((running + 1))
    if ((running >= $(nproc))); then
        wait -n -p done_pid || failed+=("${names[$done_pid]}")
        running=$((running - 1))
    fi
done
while ((running > 0)); do
    wait -n -p done_pid || failed+=("${names[$done_pid]}")
    running=$((running - 1))
done

for log in "$build"/logs/*.log; do
    name=$(basename "$log" .log)
    printf '%-20s %s\n' "$name" "$(grep -E '^#[0-9]+.*DONE' "$log" | tail -1 || true)"
done
if ((${#failed[@]} > 0)); then
    for name in "${failed[@]}"; do
        echo "=== finding in $name (input in $build/findings/$name/):"
        tail -n 60 "$build/logs/$name.log"
    done
    exit 1
fi
echo "no findings"
