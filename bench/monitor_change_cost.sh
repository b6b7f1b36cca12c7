#!/usr/bin/env bash
# How soon the logon runner shows the picture for a new layout after a monitor comes or goes. A
# lumora-logon on its own Xvfb (3000 x 1920: a 1920 x 1080 monitor and a 1080 x 1920 one right of
# it, set through RandR 1.5 as xrandr sets them, plain X11), the rotation on over a 12 MP
# photograph placed «Лучший вид» (composed for each monitor's size). Each round takes the right
# monitor away (xrandr --delmonitor), then puts it back (--setmonitor), and measures from the start
# of xrandr until the root window's pixels change (bench/root_change_time, reading a few points
# every 5 ms).
# The runner waits 200 ms for a burst of changes to settle before it shows. Goal: the new layout
# shown at most 1 s after the change; medians of ROUNDS (5) rounds.
#
#   bench/monitor_change_cost.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) holds bin/lumora-logon, bin/lumo4, bench/make_photo_jpeg,
# bench/root_change_time and tests/rotation_switch (a build with tests and benchmarks).
set -euo pipefail

build=$(realpath "${1:-build}")
rounds=${ROUNDS:-5}
for program in bin/lumora-logon bin/lumo4 bench/make_photo_jpeg bench/root_change_time \
    tests/rotation_switch; do
    [[ -x $build/$program ]] || { echo "missing: $build/$program" >&2; exit 2; }
done
for tool in Xvfb xrandr; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
runner=
# -noreset: the monitors set before the runner connects must outlive xrandr.
Xvfb -displayfd 3 -screen 0 3000x1920x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap '[[ -n $runner ]] && kill "$runner" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
for ((wait = 0; wait < 100; ++wait)); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display") LUMORA_PREFIX=$work/prefix LUMORA_DESKTOP=x11
export XDG_RUNTIME_DIR=$work HOME=$work XDG_CONFIG_HOME=$work/config
# The landscape monitor takes Xvfb's only output, so that the screen is no monitor of its own.
xrandr --setmonitor HDMI-1 1080/285x1920/508+1920+0 none >/dev/null
xrandr --setmonitor '*DP-1' 1920/508x1080/285+0+0 screen >/dev/null
"$build/bench/make_photo_jpeg" "$work/photo.jpg" 4272 2848
"$build/tests/rotation_switch" on "$work/photo.jpg|B" "$work/photo.jpg|B"

# Milliseconds from the start of the command until the root shows something else: the right
# monitor's middle and the screen's, each of which a new layout composes anew.
until_shown() {
    "$build/bench/root_change_time" 2460,960 1500,960 2460,300 960,540 -- "$@"
}

"$build/bin/lumora-logon" >"$work/runner.log" 2>&1 &
runner=$!
# The logon's step and show.
state=$LUMORA_PREFIX/windows/System/Lumora.ini
before=$(stat -c %Y.%y "$state")
for ((wait = 0; wait < 300; ++wait)); do
    [[ $(stat -c %Y.%y "$state") != "$before" ]] && break
    sleep 0.1
done
sleep 3
kill -0 "$runner" || { echo "lumora-logon ended:" >&2; cat "$work/runner.log" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
gone=() back=()
for ((round = 0; round < rounds; ++round)); do
    gone+=("$(until_shown xrandr --delmonitor HDMI-1)")
    sleep 1
    back+=("$(until_shown xrandr --setmonitor HDMI-1 1080/285x1920/508+1920+0 none)")
    sleep 1
done
[[ -s $work/runner.log ]] && { echo "the runner reported:" >&2; cat "$work/runner.log" >&2; }
printf 'monitor taken away -> shown: median %s ms (rounds: %s) (goal at most 1000)\n' \
    "$(printf '%s\n' "${gone[@]}" | median)" "${gone[*]}"
printf 'monitor put back -> shown: median %s ms (rounds: %s) (goal at most 1000)\n' \
    "$(printf '%s\n' "${back[@]}" | median)" "${back[*]}"
