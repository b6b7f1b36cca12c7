# Sourced by the benchmarks that show on Xvfb, once they have made $work: `start_xvfb NAME WxH`
# starts a server of that screen size whose RandR monitors outlive the xrandr that sets them
# (-noreset) and sets display_NAME; the servers are in $servers, for the caller's exit trap.
servers=()
start_xvfb() {
    Xvfb -displayfd 3 -noreset -screen 0 "$2x24" -nolisten tcp 3>"$work/display-$1" >/dev/null 2>&1 &
    servers+=($!)
    for ((wait = 0; wait < 100; ++wait)); do [[ -s $work/display-$1 ]] && break; sleep 0.1; done
    [[ -s $work/display-$1 ]] || { echo "Xvfb did not start" >&2; exit 1; }
    printf -v "display_$1" ':%s' "$(cat "$work/display-$1")"
}
