# Sourced by the scripts that count a step's instructions, with their arguments
# ([BUILD_DIR [BEFORE_BUILD_DIR]]): sets $build and $before, and stops with status 2, naming what
# is missing, when a tool named in COST_TOOLS or a program of either build is not there.
build=$(realpath "${1:-build}")
before=${2:+$(realpath "$2")}
for tool in valgrind callgrind_annotate ${COST_TOOLS:-}; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
for dir in "$build" ${before:+"$before"}; do
    [[ -x $dir/bin/lumo4 && -x $dir/bin/lumoreg ]] || { echo "no lumo4 or lumoreg in $dir/bin" >&2; exit 2; }
done
