#!/bin/bash
# Checks Lumora's KDE Plasma backend in a real, logged-in Plasma session (5 or 6, X11 or Wayland),
# where CI cannot: Plasma 6, several real screens, scale factors. Run it from a terminal of the
# session after a show (lumora next, or a logon). It prints, for every desktop plasmashell has,
# its screen, screen geometry (layout units), wallpaper plugin, Image and FillMode, and checks that
# each desktop on a screen shows a picture Lumora handed it (<prefix>/desktop/wallpaper-*) with the
# image plugin. Exit status 0 when all do, 1 when one does not, 2 when plasmashell cannot be asked.
set -u

qdbus=$(command -v qdbus-qt5 || command -v qdbus6 || command -v qdbus || true)
if [ -z "$qdbus" ]; then
    echo "qdbus is not installed (Debian: qdbus-qt5, or qdbus-qt6 for Plasma 6)" >&2
    exit 2
fi
prefix=${LUMORA_PREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/lumora}
echo "KDE_SESSION_VERSION=${KDE_SESSION_VERSION:-unset} XDG_SESSION_TYPE=${XDG_SESSION_TYPE:-unset}"
echo "prefix: $prefix"

script='var all = desktops();
for (var i = 0; i < all.length; i++) {
    var d = all[i];
    var g = d.screen >= 0 ? screenGeometry(d.screen) : null;
    d.currentConfigGroup = ["Wallpaper", "org.kde.image", "General"];
    print(d.id + "\t" + d.screen + "\t" + (g ? g.width + "x" + g.height + "+" + g.x + "+" + g.y : "-") +
          "\t" + d.wallpaperPlugin + "\t" + d.readConfig("Image") + "\t" + d.readConfig("FillMode") + "\n");
}'
if ! listed=$("$qdbus" org.kde.plasmashell /PlasmaShell org.kde.PlasmaShell.evaluateScript "$script"); then
    echo "plasmashell did not run the script" >&2
    exit 2
fi

status=0
printf 'desktop\tscreen\tgeometry\tplugin\tImage\tFillMode\n'
while IFS=$'\t' read -r id screen geometry plugin image fill; do
    [ -n "$id" ] || continue
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$id" "$screen" "$geometry" "$plugin" "$image" "$fill"
    [ "$screen" -ge 0 ] 2>/dev/null || continue
    file=${image#file://}
    case "$file" in
        "$prefix"/desktop/wallpaper-*) ;;
        *) echo "  desktop $id does not show a picture Lumora handed it" >&2; status=1; continue ;;
    esac
    if [ "$plugin" != org.kde.image ] || [ ! -f "$file" ]; then
        echo "  desktop $id: plugin $plugin, picture file present: $([ -f "$file" ] && echo yes || echo no)" >&2
        status=1
    fi
    if [ "${KDE_SESSION_VERSION:-5}" -ge 6 ] && [ "$fill" = 3 ]; then
        echo "  desktop $id: tiled fill mode on Plasma 6, which has none" >&2
        status=1
    fi
done <<< "$listed"
exit $status
