#!/usr/bin/env bash
# Checks Lumora against the desktop you are logged in to, for what the tests cannot start here: a
# whole GNOME Shell, Cinnamon, MATE, xfdesktop, KDE Plasma on a real session, a Wayland compositor
# on real outputs. Run it in your graphical session, as yourself, from your clone after a build
# (scripts/test.sh or scripts/run.sh):
#
#   scripts/check-desktop.sh [BUILD_DIR]
#
# It switches a rotation on in a prefix of its own with three pictures of one colour each, one
# for each placement (centred, tiled, stretched), shows each with `lumora next`, and reads the
# screen back at the centre of every monitor (X11: xrandr and ImageMagick's import; wlroots
# compositors: swaymsg or wlr-randr, and grim). Where the screen cannot be read (GNOME on Wayland),
# it says so and you judge by eye. Your own rotation, prefix and autostart entry are not touched;
# the desktop keeps the last test picture: set your wallpaper again in the desktop's settings.
# Exit status 0 when every monitor showed every picture, 1 otherwise.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
for program in "$build/bin/lumora" "$build/tests/rotation_switch"; do
    [[ -x $program ]] || { echo "missing $program: build with the tests first" >&2; exit 2; }
done
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'LUMORA_PREFIX=$work/prefix XDG_CONFIG_HOME=$work/config "$build/tests/rotation_switch" off \
      >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export LUMORA_PREFIX=$work/prefix

# One colour a picture, so that any monitor's centre tells which picture it shows.
declare -A colour=([C]="208 32 32" [N]="32 160 48" [S]="48 64 208")
entries=()
for letter in C N S; do
    read -r r g b <<<"${colour[$letter]}"
    convert -size 96x64 "xc:rgb($r,$g,$b)" "BMP3:$work/$letter.bmp"
    entries+=("$work/$letter.bmp|$letter")
done
# The autostart entry Enable writes goes to a folder of the check's own.
XDG_CONFIG_HOME=$work/config "$build/tests/rotation_switch" on "${entries[@]}"

# "x y" of each monitor's centre, one a line, and how the screen is read.
monitor_centres() {
    if [[ -n ${WAYLAND_DISPLAY:-} ]] && command -v grim >/dev/null; then
        if [[ -n ${SWAYSOCK:-} ]] && command -v swaymsg >/dev/null; then
            swaymsg -t get_outputs | grep -o '"name": "[^"]*"' | cut -d'"' -f4
        elif command -v wlr-randr >/dev/null; then
            wlr-randr | grep -o '^[^ ]*'
        fi
    elif [[ -n ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
        # "0: +*DP-1 1920/530x1080/300+0+0  DP-1" -> "960 540"
        xrandr --listmonitors | awk 'NR > 1 { split($3, g, /[\/x+]/);
            print int(g[1] / 2) + g[5], int(g[3] / 2) + g[6] }'
    fi
}

pixel_at() {  # an X11 "x y", or a Wayland output's name: "r g b"
    if [[ $# -eq 1 ]]; then
        grim -o "$1" "$work/screen.png"
        convert "$work/screen.png" -gravity center -crop 1x1+0+0 -depth 8 txt:- |
            grep -o '([0-9]*,[0-9]*,[0-9]*' | tr -d '(' | tr ',' ' '
    else
        import -window root "$work/screen.png"
        convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- |
            grep -o '([0-9]*,[0-9]*,[0-9]*' | tr -d '(' | tr ',' ' '
    fi
}

failed=0
for _ in C N S; do
    "$build/bin/lumora" next
    letter=$("$build/bin/lumora" status | sed -n 's/^placement: //p')
    picture=$("$build/bin/lumora" status | sed -n 's/^picture: //p')
    sleep 3  # the desktop draws in its own time
    mapfile -t monitors < <(monitor_centres)
    if ((${#monitors[@]} == 0)); then
        echo "shown $picture ($letter): this session's screen cannot be read here; look at it"
        read -r -p "Press Enter for the next picture " _ </dev/tty
        continue
    fi
    read -r er eg eb <<<"${colour[$letter]}"
    for monitor in "${monitors[@]}"; do
        # shellcheck disable=SC2086  # "x y" is two arguments
        read -r r g b <<<"$(pixel_at $monitor)"
        if ((${r:-999} - er > 8 || er - ${r:-999} > 8 || ${g:-999} - eg > 8 || eg - ${g:-999} > 8 ||
             ${b:-999} - eb > 8 || eb - ${b:-999} > 8)); then
            echo "FAILED: monitor at $monitor shows ${r:-?} ${g:-?} ${b:-?}, not $letter's $er $eg $eb"
            failed=1
        else
            echo "ok: monitor at $monitor shows the $letter picture"
        fi
    done
done
exit "$failed"
