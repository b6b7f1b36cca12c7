#!/usr/bin/env bash
# What the logon runner costs while it waits in a session between changes: its resident memory
# and how often it wakes. A lumora-logon on its own Xvfb (1920 x 1080, plain X11), the rotation on
# over a 1920 x 1080 photograph placed «Лучший вид», an interval of an hour, after its logon step
# and show: its VmRSS, then its context switches (/proc/<pid>/status) over SECONDS_WAITED (60)
# seconds, then, where strace is installed, its system calls over as long again. Goals: VmRSS at
# most 8 MB; no wake-up and no system call while it waits.
#
#   bench/runner_idle_cost.sh [BUILD_DIR]
#   SESSION=gnome-wayland|gnome-x11 bench/runner_idle_cost.sh [BUILD_DIR]
#
# SESSION=gnome-wayland: as GNOME under Wayland, where the runner shows through GSettings (dconf
# behind a session bus of its own, dbus-daemon) and listens on that bus for mutter's
# MonitorsChanged; the Xvfb stands for XWayland. gnome-x11: the same desktop watched through RandR,
# for comparison.
#
# BUILD_DIR (default: build) holds bin/lumora-logon, bin/lumo4, bin/lumoreg,
# bench/make_photo_jpeg and tests/rotation_switch (a build with tests and benchmarks).
set -euo pipefail

build=$(realpath "${1:-build}")
waited=${SECONDS_WAITED:-60}
for program in bin/lumora-logon bin/lumo4 bin/lumoreg bench/make_photo_jpeg tests/rotation_switch; do
    [[ -x $build/$program ]] || { echo "missing: $build/$program" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "missing: Xvfb" >&2; exit 2; }

work=$(mktemp -d)
runner=
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap '[[ -n $runner ]] && kill "$runner" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
for ((wait = 0; wait < 100; ++wait)); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display") LUMORA_PREFIX=$work/prefix LUMORA_DESKTOP=x11
export XDG_RUNTIME_DIR=$work HOME=$work XDG_CONFIG_HOME=$work/config
if [[ ${SESSION:-x11} == gnome-* ]]; then
    command -v dbus-daemon >/dev/null || { echo "missing: dbus-daemon" >&2; exit 2; }
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)
    export DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$bus")
    busPid=$(tail -1 <<<"$bus")
    trap '[[ -n $runner ]] && kill "$runner" 2>/dev/null; kill "$xvfb" "$busPid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
    unset LUMORA_DESKTOP GSETTINGS_BACKEND
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=${SESSION#gnome-}
    [[ $SESSION == gnome-wayland ]] && export WAYLAND_DISPLAY=wayland-0
fi
"$build/bench/make_photo_jpeg" "$work/photo.jpg" 1920 1080
"$build/tests/rotation_switch" on "$work/photo.jpg|B" "$work/photo.jpg|B"
"$build/bin/lumoreg" add 'HKLM\Software\Brenvik\Lumora' /v Interval /d 60 /f >/dev/null

state=$LUMORA_PREFIX/windows/System/Lumora.ini
before=$(stat -c %Y.%y "$state")
"$build/bin/lumora-logon" >"$work/runner.log" 2>&1 &
runner=$!
for ((wait = 0; wait < 300; ++wait)); do
    [[ $(stat -c %Y.%y "$state") != "$before" ]] && break
    sleep 0.1
done
sleep 3  # the show after the step
kill -0 "$runner" || { echo "lumora-logon ended:" >&2; cat "$work/runner.log" >&2; exit 1; }

field() { awk -v name="$1:" '$1 == name { print $2 }' "/proc/$runner/status"; }
rss=$(field VmRSS)
switches() { echo $(( $(field voluntary_ctxt_switches) + $(field nonvoluntary_ctxt_switches) )); }
first=$(switches)
sleep "$waited"
last=$(switches)
printf 'waiting lumora-logon: VmRSS %s kB (goal at most 8192), peak %s kB\n' "$rss" "$(field VmHWM)"
printf 'context switches in %s s: %s (goal 0)\n' "$waited" "$((last - first))"
if command -v strace >/dev/null; then
    # Attaching interrupts the poll once (restart_syscall): that call is strace's, not the runner's.
    timeout -s INT "$waited" strace -c -f -p "$runner" -o "$work/strace" 2>/dev/null || true
    printf 'system calls in %s s under strace:\n' "$waited"
    # strace -c writes no table at all when it saw no call.
    if grep -q '[a-z]' "$work/strace" 2>/dev/null; then cat "$work/strace"; else echo none; fi
fi
